#pragma once
// What may take a work file's name from outside: a link to a file of the
// user's beside the work folder, a link to another work file, a FIFO. Each
// replaces one file of the system, for the tests of losses.

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "files/atomic_file.h"
#include "files/work_directory.h"

namespace velmora::fixtures {

// A file of the user's beside the work folder `folder`, outside it, and what it holds.
inline std::filesystem::path NotesBeside(const std::filesystem::path& folder) {
  return folder.parent_path() / "notas.txt";
}
inline constexpr char kNotes[] = "mis notas\n";

// Puts `planted` at the name of the work file `name` in `folder`.
inline void Replacing(const std::filesystem::path& folder, const char* name,
                      const std::function<void(const std::filesystem::path&)>& planted) {
  std::filesystem::remove(folder / name);
  planted(folder / name);
}

// "condinic.dat" becomes a link to the user's file beside the folder.
inline void LinkToNotesAt(const std::filesystem::path& folder) {
  ASSERT_TRUE(WriteFileAtomic(NotesBeside(folder), kNotes));
  Replacing(folder, workfile::InitialConditions,
            [&](const std::filesystem::path& at) { std::filesystem::create_symlink(NotesBeside(folder), at); });
}

// "expresiones.dat" becomes a link to "condinic.dat".
inline void LinkBetweenWorkFiles(const std::filesystem::path& folder) {
  Replacing(folder, workfile::Expressions, [](const std::filesystem::path& at) {
    std::filesystem::create_symlink(workfile::InitialConditions, at);
  });
}

// "datosix.dat" becomes a FIFO (a file larger than the small ones, so that a
// nearly full disk still cannot take it back).
inline void FifoAt(const std::filesystem::path& folder) {
  Replacing(folder, workfile::InteractionX,
            [](const std::filesystem::path& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); });
}

}  // namespace velmora::fixtures
