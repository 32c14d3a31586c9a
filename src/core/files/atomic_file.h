#pragma once
// Whole-file reads and atomic writes, of a user's files and of the work files.
//
// A read takes only a regular file of at most kMaxFileSize bytes: it never
// waits on a FIFO or a device, and a huge file is refused instead of read.
//
// A write updates the file the user knows: when the path is a symbolic link,
// the file it points to is written and the link stays. A link is followed only
// where the kernel's protected-link rule would follow it: in a sticky folder
// that everyone may write, a link owned by neither the user nor the folder's
// owner is refused, and nothing is written. The new content goes to a
// temporary file beside that file, under a short hidden name of this program
// (".velmora-" and six letters, so that any name the file system takes can be
// saved), created exclusively with the old file's permission bits (and its
// owner and group as far as the user may set them), flushed to disk and then
// renamed over the old file; the folder is flushed after the rename. A failed
// write removes the temporary file and leaves the previous file intact. Other
// hard links to the old file keep the old content: a rename always gives the
// name a new file.
//
// An existing file that is read-only is refused as a plain write would refuse
// it, and stays as it is: one that grants no write bit to anyone (for root
// too, whom the kernel would let write it) or none that lets the user write it.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace velmora {

// A 50-body system file is about 30 KB; anything far beyond is not ours.
inline constexpr std::size_t kMaxFileSize = std::size_t{4} << 20;

// The content of a regular file, or nothing when the path does not name a
// readable regular file, the file is larger than kMaxFileSize, or memory runs
// out.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path);

// The temporaries of a write: this prefix and kTemporaryTailLength letters
// or digits.
inline constexpr std::string_view kTemporaryPrefix = ".velmora-";
inline constexpr std::size_t kTemporaryTailLength = 6;

// Writes `content` as described above. False on any failure, also when the
// path names something other than a regular file (a folder, a FIFO, a device).
bool WriteFileAtomic(const std::filesystem::path& path, std::string_view content);

// A work file lives only as an entry of its folder: its name is never
// followed. A read takes the regular file at the name itself (a link there
// reads as nothing, as a missing file does).
std::optional<std::string> ReadWorkFile(const std::filesystem::path& path);

// A work file, written as above, except that the name is taken as it stands:
// whatever is there that is not a regular file nor a folder (a link, a FIFO,
// a socket) is replaced by the new file, and nothing it leads to is touched;
// a folder there is left as it is, and the write fails. A new file always
// lets its owner read and write it whatever the umask (its folder is
// private): a umask that takes the owner's write bit must not make the
// program refuse its own files.
bool WriteWorkFile(const std::filesystem::path& path, std::string_view content);

// Removes a work file, or whatever but a folder stands at its name, without
// following it. True when nothing but a folder is left there.
bool RemoveWorkFile(const std::filesystem::path& path);

// Makes a write past the process's file-size limit fail as on a full disk,
// instead of the signal SIGXFSZ ending the program with a partial temporary
// file left behind. Called once at start-up.
void IgnoreFileSizeLimitSignal();

}  // namespace velmora
