// The editor's file layer: where level documents, thumbnails and exported
// packs live, and reading and writing them. Everything is static and runs on
// the main thread (docs/editor.md, "Files").
//
//   EditorData::SaveJsonData("1001", stage->GetJson());   // <level folder>/1001.json
//   auto text = EditorData::ReadJsonData("1001");          // nullopt when missing
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bt {

class EditorData {
 public:
  /// Name of the pack folder and prefix of pack file names.
  static constexpr const char* JSON_FILE_NAME = "OfficialJson";
  /// Extension of pack files.
  static constexpr const char* EXTEND = ".bytes";

  /// The fallback base folder: the user's data folder + "/Json".
  static std::string EditorJsonPath();

  /// Folder of level documents (isSigle) or base of the pack folder: the
  /// editor's level folder while the editor scene runs and its text is not
  /// empty, else the fallback ("/Sigle" below it for documents).
  static std::string GetPath(bool isSigle);
  /// The thumbnail folder: "/LevelTexture" below the level folder or the fallback.
  static std::string GetSaveTexturePath();
  /// The pack folder: GetPath(false) + "/OfficialJson".
  static std::string GetPackPath();

  /// A level key names one file in the level folder, so it must be a plain
  /// file name: not empty, no "/" or "\", not "." or "..", no control
  /// characters. Returns the reason when it is not, nullopt when it is.
  static std::optional<std::string> CheckKey(std::string_view key);

  /// Writes one level document (replacing it whole or not at all, through
  /// AtomicFile); logs "保存成功！" + path. A refused key, a symbolic link at
  /// the document's name or a failed write (full disk) logs why and leaves any
  /// old document as it was; returns whether it wrote.
  static bool SaveJsonData(std::string_view key, std::string_view json);
  /// The document of key, or nullopt (logged "备份文件不存在:" + path) when
  /// the file is missing or the key is refused. A byte-order mark is dropped.
  static std::optional<std::string> ReadJsonData(std::string_view key);
  /// The document file of key (whether or not it exists).
  static std::string DocumentPath(std::string_view key);
  /// The documents startlevel..endLevel: one text per number, "" where
  /// missing (the first ten missing logged one by one, then one line with how
  /// many more). A range of more than LevelPackExport::kMaxLevels numbers is
  /// refused with a log line and gives no texts.
  static std::vector<std::string> LoadListData(int startlevel, int endLevel);
  /// Exports FristLevelId..endlevel as a pack "OfficialJson" + yyyyMMddHHmm +
  /// ".bytes" in the pack folder; returns the file written (empty on failure,
  /// logged, e.g. a range of more than LevelPackExport::kMaxLevels ids).
  /// `exported`, when given, receives the level numbers written.
  static std::filesystem::path SaveOfficialData(int endlevel, std::vector<int>* exported = nullptr);
  /// Why LoadListData would refuse the range, or nullopt.
  static std::optional<std::string> CheckListRange(int startlevel, int endLevel);
  /// Why an export up to endlevel would be refused, or nullopt.
  static std::optional<std::string> CheckExportRange(int endlevel);
  /// SceneSetting::FristLevelId as a number; logs and gives nullopt when it is not one.
  static std::optional<int> FirstLevelNumber();

  /// The pack file name for a local time: "OfficialJson202401311545.bytes".
  static std::string PackFileName(const std::tm& localTime);
  /// Reads a whole file as text without a byte-order mark; nullopt when unreadable.
  static std::optional<std::string> ReadText(const std::filesystem::path& file);
};

}  // namespace bt
