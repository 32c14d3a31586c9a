#pragma once
// The private folder of one running instance that holds its work files
// (mode 0700, made and marked at start-up, emptied of the program's own files
// and removed at shut-down). The instance holds the folder open and locked as
// long as it lives, so that the start-up of another instance can tell the
// folder of a killed instance from a live one, and reaches its files only
// through that open folder: a folder that was removed, or whose name now
// leads somewhere else, is never reached by its name again.

#include <array>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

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
inline constexpr const char* InitialConditionsCopy = "condinicaux.dat";
inline constexpr const char* Expressions = "expresiones.dat";
inline constexpr const char* InteractionSwitches = "Interaccion";
inline constexpr const char* VariableControl = "variablecontrol";
inline constexpr const char* EditedState = "cond.dat";
// A set of work files is written beside their names first, under this
// suffix ("datosx.dat.new"), and put in place only once all are written.
inline constexpr std::string_view StagedSuffix = ".new";
inline std::string Staged(const char* name) { return std::string(name).append(StagedSuffix); }

// Every work file the program writes: the start-up sweep, the removal at
// shut-down and the copy kept in memory all go by this list. The first
// kSystemFiles.size() of them hold the system from one command to the next,
// in the order shut-down deletes them; the others live only within a
// command, or between variable control and the main window.
inline constexpr std::array<const char*, 12> kAll = {
    GeneralX,          GeneralY,    GeneralZ,            InteractionZ, InteractionX, InteractionY,
    InitialConditions, Expressions, InteractionSwitches,
    InitialConditionsCopy, VariableControl, EditedState,
};
inline constexpr std::span<const char* const, 9> kSystemFiles = std::span(kAll).first<9>();
}  // namespace workfile

// The file the program puts in every work folder it makes: a start-up
// removes no folder without it.
inline constexpr const char* kWorkFolderMark = "velmora-work-folder";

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

class WorkDirectory {
 public:
  // Creates a fresh private folder in `base`.
  static std::optional<WorkDirectory> Create(const std::filesystem::path& base = WorkFolderBase());
  WorkDirectory(WorkDirectory&& other) noexcept;
  WorkDirectory& operator=(WorkDirectory&& other) noexcept;
  WorkDirectory(const WorkDirectory&) = delete;
  WorkDirectory& operator=(const WorkDirectory&) = delete;
  // Removes the program's own files from the folder, then the folder if
  // nothing else is left in it and its name still leads to it.
  ~WorkDirectory();

  // What Reclaim() found.
  enum class Check {
    Intact,       // the folder is the one this instance made, with its files
    WrittenBack,  // its files had been lost: they are there again, as they were
    Lost,         // its files were lost and cannot be written back (a full disk)
    Gone,         // it had been removed and cannot be made again
  };
  // The one check at the start of a command that uses the folder. One that
  // was removed while the program ran (a cleaner of the temporary folder) is
  // made again at its path, locked and marked, and the files that hold the
  // system are written back into it from the copy kept in memory, byte for
  // byte. Where they cannot be, the folder is left without them and the loss
  // is remembered: each later check tries again, until the write-back
  // succeeds or a command writes the whole system anew (Renewed). Where
  // something else took the path (a link, a folder of another user) or nothing
  // can be made there, nothing is made (a remake that fails midway removes
  // what it made), and the folder is gone.
  Check Reclaim();
  // Takes the copy anew from the folder, once a command may have changed the
  // files that hold the system. Nothing changes while the folder is not
  // intact, while the loss of its files is remembered, or where a file cannot
  // be read whole.
  void Remember();
  // A command has written the whole system anew into the folder: a
  // remembered loss is over, and the copy is taken from the new files.
  void Renewed();
  // The copy of one of the files that hold the system; nothing for another
  // file or one that was not there. While the files are lost it is the only
  // place their system is.
  std::optional<std::string> Kept(const char* name) const;

  // The folder's name, absolute; the files are not reached through it.
  const std::filesystem::path& Path() const { return path_; }
  // The folder the files are reached through: the open folder itself
  // ("/proc/self/fd/N/."), whatever now has its name. Once the folder was
  // removed nothing can be read or written there; after a Reclaim() that made
  // it again it leads to the new folder.
  std::filesystem::path Files() const;
  std::filesystem::path File(const char* name) const { return Files() / name; }

 private:
  WorkDirectory(std::filesystem::path path, int fd);
  bool IsIntact() const;
  bool MakeAgain();
  bool WriteBack();
  void TakeCopy();
  void Remove();
  std::filesystem::path path_;
  // The folder, open and locked while the instance lives; a folder made
  // again takes the same number, so that Files() stays the same path.
  int fd_ = -1;
  // The files that hold the system as last read whole (or, for a folder
  // just made, none), in the order of workfile::kSystemFiles; nothing for a
  // file that was not there.
  std::array<std::optional<std::string>, workfile::kSystemFiles.size()> copy_;
  bool lost_ = false;
};

// What a command needs of the work folder, for the one check at its start.
enum class WorkNeed {
  Folder,  // it writes the files it uses (a commit, a new or opened system, values handed back)
  Files,   // it reads the system the work files hold (a save, a run start, variable control)
  Load,    // the options dialog's load: it shows without the files and says their loss itself
};

// The work folder as one command's check found it. When the command ends
// the copy of the files is taken anew from the folder, so that a change made
// by any of its writers is kept. Empty when the command may not go on.
class WorkAccess {
 public:
  WorkAccess() = default;
  WorkAccess(WorkDirectory& dir, WorkDirectory::Check found) : dir_(&dir), found_(found) {}
  WorkAccess(WorkAccess&& other) noexcept : dir_(std::exchange(other.dir_, nullptr)), found_(other.found_) {}
  WorkAccess& operator=(WorkAccess&&) = delete;
  WorkAccess(const WorkAccess&) = delete;
  WorkAccess& operator=(const WorkAccess&) = delete;
  ~WorkAccess() {
    if (dir_) dir_->Remember();
  }
  explicit operator bool() const { return dir_ != nullptr; }
  const WorkDirectory* operator->() const { return dir_; }
  const WorkDirectory& operator*() const { return *dir_; }
  WorkDirectory::Check Found() const { return found_; }
  // The command has written the whole system anew (see WorkDirectory::Renewed).
  void Renewed() {
    if (dir_) dir_->Renewed();
  }

 private:
  WorkDirectory* dir_ = nullptr;
  WorkDirectory::Check found_ = WorkDirectory::Check::Gone;
};

}  // namespace velmora
