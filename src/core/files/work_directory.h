#pragma once
// The private folder of one running instance that holds its work files
// (mode 0700, made and marked at start-up, emptied of the program's own files
// and removed at shut-down). The instance holds the folder open and locked as
// long as it lives, so that the start-up of another instance can tell the
// folder of a killed instance from a live one, and reaches its files only
// through that open folder: a folder that was removed, or whose name now
// leads somewhere else, is never reached by its name again.

#include <array>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace velmora {

// The work files, by their names.
namespace workfile {
inline constexpr const char* GeneralX = "datosx.dat";
inline constexpr const char* GeneralY = "datosy.dat";
inline constexpr const char* GeneralZ = "datosz.dat";
inline constexpr const char* InteractionX = "datosix.dat";
inline constexpr const char* InteractionY = "datosiy.dat";
inline constexpr const char* InteractionZ = "datosiz.dat";
inline constexpr const char* InitialConditions = "condinic.dat";
inline constexpr const char* Expressions = "expresiones.dat";
inline constexpr const char* InteractionSwitches = "Interaccion";
inline constexpr const char* VariableControl = "variablecontrol";
inline constexpr const char* EditedState = "cond.dat";
// A set of work files is written beside their names first, under this
// suffix ("datosx.dat.new"), and put in place only once all are written.
inline constexpr std::string_view StagedSuffix = ".new";
inline std::string Staged(const char* name) { return std::string(name).append(StagedSuffix); }

// The files that hold the system from one command to the next: the copy kept
// in memory is of these. The interaction switches are not among them: every
// run start and every opening of variable control writes "Interaccion" before
// it reads it, so no command reads what another left there.
inline constexpr std::array<const char*, 8> kSystemFiles = {
    GeneralX, GeneralY, GeneralZ, InteractionZ, InteractionX, InteractionY, InitialConditions, Expressions,
};

template <std::size_t N, std::size_t M>
constexpr std::array<const char*, N + M> Join(const std::array<const char*, N>& first,
                                              const std::array<const char*, M>& then) {
  std::array<const char*, N + M> both{};
  for (std::size_t k = 0; k < N; ++k) both[k] = first[k];
  for (std::size_t k = 0; k < M; ++k) both[N + k] = then[k];
  return both;
}

// What shut-down deletes, in its order: the system, then the interaction switches.
inline constexpr auto kShutDownOrder = Join(kSystemFiles, std::array{InteractionSwitches});
// Every work file the program writes, for the start-up sweep: besides those,
// the files that live within one command or one exchange with variable
// control.
inline constexpr auto kAll = Join(kShutDownOrder, std::array{VariableControl, EditedState});
}  // namespace workfile

// The files that hold one system, as a command writes them anew: each of
// workfile::kSystemFiles in its order, nothing for a file the system lacks.
struct SystemFiles {
  std::array<std::optional<std::string>, workfile::kSystemFiles.size()> content;

  // The content of `name`, one of workfile::kSystemFiles (std::out_of_range
  // for any other name).
  std::optional<std::string>& At(std::string_view name);
  // The same, or nothing for any other name.
  std::optional<std::string>* Find(std::string_view name) noexcept;
  const std::optional<std::string>* Find(std::string_view name) const noexcept;
  bool operator==(const SystemFiles&) const = default;
};

// Writes `files` as the whole system into the work folder `dir`: every file
// is staged beside its name first and all are put in place only once every
// one is written; those the system lacks are removed. False where one could
// not be written (nothing was put in place then) or put in place (some may
// have been).
bool WriteSystemFiles(const std::filesystem::path& dir, const SystemFiles& files);

// The file the program puts in every work folder it makes: a start-up
// removes no folder without it.
inline constexpr const char* kWorkFolderMark = "velmora-work-folder";

namespace detail {
// The names in the open folder `fd`, without "." and "..": the folder is
// opened anew for each listing, so that listing one folder twice finds the
// same names (a copy of `fd` would share its place in the listing).
std::vector<std::string> NamesIn(int fd);
}  // namespace detail

// The folder the work folders are made in: TMPDIR, else /tmp, as an
// absolute path.
std::filesystem::path WorkFolderBase();

// Start-up: removes this user's work folders ("velmora-XXXXXX") in `base`
// that bear the mark and that no live instance holds, the folders left by
// killed instances. Only the names the program writes there are removed (the
// work files, their staged copies, its temporaries and the mark); a folder
// that still holds anything else stays, with what is left. A link is never
// followed; anything else in `base` is left alone.
void RemoveAbandonedWorkDirectories(const std::filesystem::path& base);

// The folder of one running instance and the copy it keeps of the system.
//
// Between commands the copy is the system: an outside cleaner of the
// temporary folder may take the folder, or files from it, at any moment, and
// loses nothing by it.
//  - The check that starts a command puts the copy back (PutCopyBack):
//    whatever of it is missing from the folder, or no longer its size (a file
//    cut short), is written back byte for byte, the folder made again where
//    it is gone. No file is read for it: the sizes tell.
//  - A command's end keeps what it wrote (WorkAccess, EndCommand): the copy
//    takes the bytes the command wrote into the system's files, whether or
//    not the folder still holds them at its end, so that no older system is
//    ever written back over a newer one. Nothing else is taken from the
//    folder: what a cleaner did to it while the command ran (an untimed run
//    lasts minutes) the next check undoes. A command that stopped midway
//    leaves the copy as it was and puts it back at once over what it left.
// The program changes the system's files only inside a command, which tells
// what it wrote, so that the check never takes one of its own writes for a
// loss.
// Where the copy cannot be written back (a full disk), none of the system's
// files is left in the folder and the loss is remembered: each later check
// tries again, and a command that writes the whole system anew ends it.
class WorkDirectory {
 public:
  // Creates a fresh private folder in `base`.
  static std::optional<WorkDirectory> Create(const std::filesystem::path& base = WorkFolderBase());
  WorkDirectory(WorkDirectory&& other) noexcept;
  WorkDirectory& operator=(WorkDirectory&& other) noexcept;
  WorkDirectory(const WorkDirectory&) = delete;
  WorkDirectory& operator=(const WorkDirectory&) = delete;
  // Close().
  ~WorkDirectory();
  // Shut-down: removes the program's own files from the folder, then the
  // folder if nothing else is left in it and its name still leads to it.
  // The object stays, leading nowhere: a command still under way (in a
  // dialog that the shut-down closed) ends without touching anything.
  void Close();
  // False once closed.
  bool IsOpen() const { return fd_ >= 0; }

  // What the check found.
  enum class Check {
    Intact,       // nothing of the copy was missing
    WrittenBack,  // files of the copy had been lost: they are there again, as they were
    Lost,         // they were lost and cannot be written back (a full disk)
    Gone,         // the folder had been removed and cannot be made again
  };
  // The check that starts a command: puts the copy back. A folder removed
  // while the program ran (a cleaner of the temporary folder) is made again
  // at its path, locked and marked; a lost mark is put back (nothing of the
  // system is lost with it). Where something else took the path (a link, a
  // folder of another user) or nothing can be made there, nothing is made
  // (a remake that fails midway removes what it made), and the folder is gone.
  Check PutCopyBack();

  // How a command that did not write the whole system anew ended, for what
  // its end keeps.
  enum class CommandEnd {
    Done,           // the copy takes the files it wrote
    StoppedMidway,  // it failed after it may have changed some files: the
                    // copy stays and is put back over them at once
  };
  // One of the system's files as a command wrote it.
  struct Written {
    const char* name;
    std::string content;
  };
  // The end of a command that wrote the files `wrote` of the system (in
  // their order; none where it wrote none of them). Where the files are
  // lost, only a whole system is taken. Never throws.
  void EndCommand(CommandEnd how, std::vector<Written> wrote = {}) noexcept;
  // The end of a command that wrote `written` as the whole system: a loss
  // is over, and the copy is what it wrote.
  void EndCommand(SystemFiles written) noexcept;

  // A file of the folder, read whole; where it cannot be read there (lost
  // and not written back), the copy of it, which is then the only place its
  // system is. Nothing for a file that is in neither.
  std::optional<std::string> Read(const char* name) const;

  // The folder's name, absolute; the files are not reached through it.
  const std::filesystem::path& Path() const { return path_; }
  // The folder the files are reached through: the open folder itself
  // ("/proc/self/fd/N/."), whatever now has its name. Once the folder was
  // removed nothing can be read or written there; after a check that made
  // it again it leads to the new folder.
  std::filesystem::path Files() const;
  std::filesystem::path File(const char* name) const { return Files() / name; }

 private:
  WorkDirectory(std::filesystem::path path, int fd);
  bool IsIntact() const;
  bool Holds(std::size_t k) const;
  bool MakeAgain();
  bool WriteCopy(bool whole);
  std::filesystem::path path_;
  // The folder, open and locked while the instance lives; a folder made
  // again takes the same number, so that Files() stays the same path.
  int fd_ = -1;
  // The files that hold the system; nothing for a file that was not there.
  SystemFiles copy_;
  // The copy could not be written back: the folder holds none of its files.
  bool lost_ = false;
};

// What a command needs of the work folder, for the one check at its start.
enum class WorkNeed {
  Folder,  // it goes on over lost files: it writes the files it uses (a commit, a new or opened
           // system, values handed back), or shows the copy and says the loss itself (the
           // options dialog's load)
  Files,   // it reads the system the work files hold (a save, a run start, variable control)
  Reload,  // the reload after a commit: over lost files it reads the copy; where the folder
           // is gone it does nothing and says nothing, the commit's own message was the last
};

// The work folder as one command's check found it; empty when the command may
// not go on. Its end is the command's end (WorkDirectory::EndCommand).
class WorkAccess {
 public:
  WorkAccess() = default;
  WorkAccess(WorkDirectory& dir, WorkDirectory::Check found) : dir_(&dir), found_(found) {}
  WorkAccess(WorkAccess&& other) noexcept
      : dir_(std::exchange(other.dir_, nullptr)),
        found_(other.found_),
        end_(other.end_),
        system_(std::move(other.system_)),
        wrote_(std::move(other.wrote_)) {}
  WorkAccess& operator=(WorkAccess&&) = delete;
  WorkAccess(const WorkAccess&) = delete;
  WorkAccess& operator=(const WorkAccess&) = delete;
  ~WorkAccess() { End(); }
  // Ends the command now, before a wait (a modal dialog) in which the
  // folder may be lost again; the access is empty after it.
  void End() noexcept {
    if (!dir_) return;
    WorkDirectory* dir = std::exchange(dir_, nullptr);
    if (system_)
      dir->EndCommand(std::move(*system_));
    else
      dir->EndCommand(end_, std::move(wrote_));
  }
  explicit operator bool() const { return dir_ != nullptr; }
  const WorkDirectory* operator->() const { return dir_; }
  const WorkDirectory& operator*() const { return *dir_; }
  WorkDirectory::Check Found() const { return found_; }
  // The command has written `written` as the whole system.
  void WroteSystem(SystemFiles written) { system_ = std::move(written); }
  // The command has written `content` into the system's file `name`.
  void Wrote(const char* name, std::string content) { wrote_.push_back({name, std::move(content)}); }
  // The command failed after it may have changed some of the system's files.
  void StoppedMidway() { end_ = WorkDirectory::CommandEnd::StoppedMidway; }

 private:
  WorkDirectory* dir_ = nullptr;
  WorkDirectory::Check found_ = WorkDirectory::Check::Gone;
  WorkDirectory::CommandEnd end_ = WorkDirectory::CommandEnd::Done;
  std::optional<SystemFiles> system_;
  std::vector<WorkDirectory::Written> wrote_;
};

}  // namespace velmora
