/*
 * Turns level keys and number ranges into file paths and reads or writes the files there. The
 * paths start from the editor scene's level folder, or from the user's data folder when there is
 * none, and are worked out afresh in each call. Saving checks the key, makes the folder and then
 * writes atomically; exporting checks the range, makes the pack folder and hands the work to
 * LevelPackExport. Failures are logged and come back as false, nullopt or an empty path.
 */
#include "editor/EditorData.h"

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <sstream>
#include <system_error>

#include "editor/EditorScene.h"
#include "engine/core/LimitedLog.h"
#include "engine/core/Log.h"
#include "engine/core/ParseNumber.h"
#include "engine/resources/AtomicFile.h"
#include "engine/resources/Resources.h"
#include "engine/store/Store.h"
#include "format/LevelPackExport.h"
#include "level/SceneSetting.h"

namespace bt {

namespace fs = std::filesystem;

namespace {

const std::string kMissing = "<color=red>备份文件不存在:</color>";

// The editor scene's level folder when it is in force, else empty.
std::string LevelFolder() {
  if (!EditorScene::Inst) return "";
  return EditorScene::Inst->levelFilePath();
}

bool EnsureFolder(const std::string& folder) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  // Success is judged by the error code, because create_directories also returns false when the
  // folder already exists.
  if (ec) Log::Error("<color=red>无法创建文件夹:</color>" + folder + " " + ec.message());
  return !ec;
}

}  // namespace

std::string EditorData::EditorJsonPath() {
  // Computed at the first call and kept, so a later change of the data folder is not seen.
  static const std::string path = (Store::DataDir() / "Json").generic_string();
  return path;
}

std::string EditorData::GetPath(bool isSigle) {
  std::string folder = LevelFolder();
  // With a level folder set, both values of isSigle give the same folder; "/Sigle" is used only in
  // the fallback.
  if (!folder.empty()) return folder;
  return isSigle ? EditorJsonPath() + "/Sigle" : EditorJsonPath();
}

std::string EditorData::GetSaveTexturePath() {
  std::string folder = LevelFolder();
  // The built-in levels (levels/ beside the game's assets, or the checkout's)
  // keep their thumbnails where the game reads them, so an author's save
  // shows in the level lists at once.
  std::error_code ec;
  // equivalent() compares the actual folders, so a link or another spelling of the path also
  // matches. The error code keeps a folder that does not exist from throwing; it just counts as no
  // match.
  if (!folder.empty() && (fs::equivalent(folder, BRIMTIDE_SOURCE_LEVELS, ec) ||
                          fs::equivalent(folder, Resources::Root().parent_path() / "levels", ec)))
    return (Resources::Root() / "LevelConfig" / "LevelTexture").generic_string();
  return (folder.empty() ? EditorJsonPath() : folder) + "/LevelTexture";
}

std::string EditorData::GetPackPath() { return GetPath(false) + "/" + JSON_FILE_NAME; }

std::optional<std::string> EditorData::CheckKey(std::string_view key) {
  if (key.empty()) return "level key 不能为空";
  if (key == "." || key == "..") return "level key 不能是 \".\" 或 \"..\"";
  for (unsigned char c : key) {
    if (c == '/' || c == '\\') return "level key 不能包含路径分隔符";
    // Bytes from 0x80 up are accepted, so keys with UTF-8 letters are allowed.
    if (c < 0x20 || c == 0x7f) return "level key 不能包含控制字符";
  }
  return std::nullopt;
}

// An empty file gives an empty string, not nullopt; only a file that cannot be opened gives
// nullopt.
std::optional<std::string> EditorData::ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream s;
  s << in.rdbuf();
  std::string text = s.str();
  if (text.size() >= 3 && text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);
  return text;
}

bool EditorData::SaveJsonData(std::string_view key, std::string_view json) {
  // The key becomes a file name in the level folder; anything that could
  // reach another folder is refused before a byte is written.
  if (auto why = CheckKey(key)) {
    Log::Error("<color=red>" + *why + "：" + std::string(key) + "</color>");
    return false;
  }
  std::string folder = GetPath(true);
  // The folder comes first because the document is written into it, and on a fresh installation it
  // may not exist yet.
  if (!EnsureFolder(folder)) return false;
  std::string path = folder + "/" + std::string(key) + ".json";
  // Replaced whole or not at all: a full disk keeps the old document, and a
  // symbolic link at the name is refused rather than written through.
  auto written = AtomicFile::Write(path, json);
  if (!written) {
    Log::Error("<color=red>保存失败:</color>" + written.error());
    return false;
  }
  Log::Info("<color=green>保存成功！</color>" + path);
  return true;
}

std::string EditorData::DocumentPath(std::string_view key) { return GetPath(true) + "/" + std::string(key) + ".json"; }

std::optional<std::string> EditorData::ReadJsonData(std::string_view key) {
  if (auto why = CheckKey(key)) {
    Log::Error("<color=red>" + *why + "：" + std::string(key) + "</color>");
    return std::nullopt;
  }
  std::string path = DocumentPath(key);
  std::error_code ec;
  // Refuses a folder that bears the document's name, which a stream may be able to open on some
  // platforms.
  if (!fs::is_regular_file(path, ec)) {
    Log::Error(kMissing + path);
    return std::nullopt;
  }
  auto text = ReadText(path);
  // Covers a file that exists but cannot be opened, or that vanished after the check above.
  if (!text) Log::Error(kMissing + path);
  return text;
}

std::optional<std::string> EditorData::CheckListRange(int startlevel, int endLevel) {
  return LevelPackExport::CheckRange(startlevel, endLevel);
}

std::vector<std::string> EditorData::LoadListData(int startlevel, int endLevel) {
  std::vector<std::string> list;
  if (auto why = CheckListRange(startlevel, endLevel)) {
    Log::Error("<color=red>关卡范围过大:</color>" + *why);
    return list;
  }
  // The result is ignored on purpose of reading: the documents come from GetPath(true), so a
  // failure here is logged and the loading goes on.
  EnsureFolder(GetPackPath());
  if (endLevel < startlevel) return list;
  // Widened to 64 bits before subtracting, so that extreme ids cannot overflow int. For 1001 to
  // 1003 this reserves 3 entries.
  list.reserve(static_cast<size_t>(static_cast<int64_t>(endLevel) - startlevel) + 1);
  std::string folder = GetPath(true);
  LimitedLog missing;
  // A 64-bit counter lets the loop end even when endLevel is the largest int.
  for (int64_t i = startlevel; i <= endLevel; ++i) {
    std::optional<std::string> text = ReadText(folder + "/" + std::to_string(i) + ".json");
    if (!text) {
      missing.Error(kMissing + std::to_string(i));
      // An empty text holds the place of a missing level, so list[i - startlevel] is still level
      // i. An empty file gives the same entry, but without the log line.
      text = "";
    }
    list.push_back(std::move(*text));
  }
  missing.Finish([](size_t more) { return kMissing + LevelPackExport::MoreMissing(more); });
  return list;
}

std::string EditorData::PackFileName(const std::tm& t) {
  char stamp[32];
  // tm counts years from 1900 and months from 0, so tm_year 124 and tm_mon 0 print as "202401".
  // The stamp stops at minutes, so two exports within the same minute get the same name.
  std::snprintf(stamp, sizeof stamp, "%04d%02d%02d%02d%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour,
                t.tm_min);
  return std::string(JSON_FILE_NAME) + stamp + EXTEND;
}

std::optional<int> EditorData::FirstLevelNumber() {
  const std::string& firstId = SceneSetting::inst().FristLevelId;
  if (std::optional<int> first = ParseNumber<int>(firstId)) return first;
  Log::Error("<color=red>FristLevelId 不是整数:</color>" + firstId);
  return std::nullopt;
}

// Lets a caller learn the reason before exporting. A first id that is not a number is logged by
// FirstLevelNumber as well as returned here.
std::optional<std::string> EditorData::CheckExportRange(int endlevel) {
  auto first = FirstLevelNumber();
  if (!first) return "FristLevelId 不是整数";
  return LevelPackExport::CheckRange(*first, endlevel);
}

fs::path EditorData::SaveOfficialData(int endlevel, std::vector<int>* exportedIds) {
  auto first = FirstLevelNumber();
  if (!first) return {};
  // A mistyped end id is refused before the pack folder is even made.
  if (auto why = LevelPackExport::CheckRange(*first, endlevel)) {
    Log::Error("<color=red>导出失败:</color>" + *why);
    return {};
  }
  std::string packFolder = GetPackPath();
  if (!EnsureFolder(packFolder)) return {};
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  fs::path file = fs::path(packFolder) / PackFileName(local);

  auto exported = LevelPackExport::Export(GetPath(true), *first, endlevel, file);
  if (!exported) {
    Log::Error("<color=red>导出失败:</color>" + exported.error());
    return {};
  }
  // Set only after a successful export; on each failure path the caller's vector is left as it
  // was.
  if (exportedIds) *exportedIds = *exported;
  return file;
}

}  // namespace bt
