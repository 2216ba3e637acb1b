/*
 * Checks the key-value store on real files in a temporary folder, mostly by writing through one
 * instance and reading through another. Writes are seen at once by the instance that made them,
 * but reach the disk only through Save or a clean close. That rule is tested with a second
 * connection, with a child process that dies, and with a plain scope end. The remaining tests
 * cover files that must be refused without changing a byte, and the store held in memory.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"
#include "tests/support/TestEngine.h"

using namespace bt;
namespace fs = std::filesystem;

namespace {

// Replaces whatever the file held. Binary mode keeps the bytes as given, and the stream is flushed
// and closed when it goes out of scope.
void WriteBytes(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary);
  out << bytes;
}

// Every test gets a new folder that is removed afterwards, so no test sees another's file. Stores
// are locals of the test bodies and are therefore closed before TearDown deletes the folder.
class KeyValueStoreTest : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = test::MakeTempDir("kvstore"); }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path File() const { return dir_ / "profile.db"; }
  // A failed open is recorded as a test failure with its reason and gives null. The caller still
  // has to assert the pointer, because an EXPECT in here does not stop the test.
  std::unique_ptr<KeyValueStore> OpenOk(const fs::path& p) {
    auto r = KeyValueStore::Open(p);
    EXPECT_TRUE(r.ok()) << r.error();
    return r.ok() ? std::move(r.value()) : nullptr;
  }
  fs::path dir_;
};

TEST_F(KeyValueStoreTest, TypedValuesDefaultsHasAndDelete) {
  auto s = OpenOk(File());
  ASSERT_TRUE(s);
  // Absent keys give the caller's default.
  EXPECT_EQ(s->GetInt("Money", 7), 7);
  EXPECT_FLOAT_EQ(s->GetFloat("vol", 0.5f), 0.5f);
  EXPECT_EQ(s->GetString("UsedSkinKey", "101"), "101");
  EXPECT_FALSE(s->HasKey("Money"));

  s->SetInt("Money", 250);
  s->SetFloat("vol", 0.1f);
  s->SetString("name", "duck");
  EXPECT_EQ(s->GetInt("Money"), 250);
  EXPECT_EQ(s->GetFloat("vol"), 0.1f);  // exactly the float that was stored
  EXPECT_EQ(s->GetString("name"), "duck");

  // A value read as another type than it was stored gives the default.
  EXPECT_EQ(s->GetString("Money", "x"), "x");
  // Even int to float is not converted: the stored 250 reads as the default -1.
  EXPECT_FLOAT_EQ(s->GetFloat("Money", -1), -1);
  EXPECT_EQ(s->GetInt("vol", -1), -1);
  EXPECT_EQ(s->GetInt("name", -1), -1);

  // Storing another type replaces the value.
  s->SetString("Money", "lots");
  EXPECT_EQ(s->GetInt("Money", -1), -1);
  EXPECT_EQ(s->GetString("Money"), "lots");

  EXPECT_TRUE(s->HasKey("vol"));
  s->DeleteKey("vol");
  EXPECT_FALSE(s->HasKey("vol"));
  EXPECT_FLOAT_EQ(s->GetFloat("vol", 2), 2);
  s->DeleteKey("never-there");  // harmless

  s->DeleteAll();
  EXPECT_FALSE(s->HasKey("Money"));
  EXPECT_FALSE(s->HasKey("name"));
  EXPECT_TRUE(s->Save());
}

TEST_F(KeyValueStoreTest, SavedValuesSurviveANewInstanceExactly) {
  // Quotes, line breaks, non-ASCII text and SQL must come back as plain data. The string with a
  // zero byte is built with its length, 3 + 1 + 6 = 10, since a constructor without it would stop
  // after "nul".
  const std::string awkward[] = {
      "it's \"quoted\"", "two\nlines\r\n", "关卡 {0} 没有指定的音效资源", "", "'); DROP TABLE kv; --",
      std::string("nul\0inside", 10), "1001,3|1002,1|1003,0", "+++doc+++"};
  {
    auto s = OpenOk(File());
    ASSERT_TRUE(s);
    // The same texts also serve as keys, so keys need the same care as values. The index at the
    // end keeps them distinct.
    for (size_t i = 0; i < std::size(awkward); ++i) s->SetString(awkward[i] + "#" + std::to_string(i), awkward[i]);
    s->SetInt("min", INT32_MIN);
    s->SetInt("max", INT32_MAX);
    s->SetFloat("third", 1.0f / 3.0f);
    ASSERT_TRUE(s->Save());
  }
  auto again = OpenOk(File());
  ASSERT_TRUE(again);
  for (size_t i = 0; i < std::size(awkward); ++i)
    EXPECT_EQ(again->GetString(awkward[i] + "#" + std::to_string(i), "?"), awkward[i]) << i;
  EXPECT_EQ(again->GetInt("min"), INT32_MIN);
  EXPECT_EQ(again->GetInt("max"), INT32_MAX);
  // One third has no exact binary form, so plain equality holds only if the float's bits survive
  // storage without rounding through text.
  EXPECT_EQ(again->GetFloat("third"), 1.0f / 3.0f);
}

TEST_F(KeyValueStoreTest, SaveIsWhatMakesAWriteVisibleOnDisk) {
  auto s = OpenOk(File());
  ASSERT_TRUE(s);
  s->SetInt("hintCount", 3);
  {
    // Another connection sees only what is on disk.
    auto reader = OpenOk(File());
    // Opening a second connection must succeed even while the first one holds an unsaved write.
    ASSERT_TRUE(reader);
    EXPECT_FALSE(reader->HasKey("hintCount"));
  }
  ASSERT_TRUE(s->Save());
  // A new reader is opened after the save, so the value cannot come from anything an earlier
  // instance had loaded.
  auto reader = OpenOk(File());
  ASSERT_TRUE(reader);
  EXPECT_EQ(reader->GetInt("hintCount"), 3);
}

TEST_F(KeyValueStoreTest, ACrashLosesOnlyWhatWasNotSavedAndLeavesTheFileSound) {
  // A real process is needed here, since letting the store go out of scope would commit. The child
  // reports through its exit code only: 2 means the open failed, 3 the save, 0 that it got as far
  // as the unsaved writes.
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    auto r = KeyValueStore::Open(File());
    if (!r) _exit(2);
    auto& s = *r.value();
    s.SetInt("Money", 100);
    s.SetString("PassLevelName", "1001,3");
    if (!s.Save()) _exit(3);
    s.SetInt("Money", 999);  // not saved
    s.SetString("later", "lost");
    _exit(0);  // dies without closing: no destructor, no commit
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0);

  auto s = OpenOk(File());  // opening runs an integrity check
  ASSERT_TRUE(s);
  // Money is back at the saved 100, not 999: an unsaved overwrite falls away and the earlier value
  // stays.
  EXPECT_EQ(s->GetInt("Money"), 100);
  EXPECT_EQ(s->GetString("PassLevelName"), "1001,3");
  EXPECT_FALSE(s->HasKey("later"));
}

// No Save is called: the end of the scope destroys the store, and that alone must write the value.
TEST_F(KeyValueStoreTest, ClosingCleanlyCommits) {
  {
    auto s = OpenOk(File());
    ASSERT_TRUE(s);
    s->SetInt("newPlayerKey", 1);
  }
  auto s = OpenOk(File());
  ASSERT_TRUE(s);
  EXPECT_EQ(s->GetInt("newPlayerKey"), 1);
}

TEST_F(KeyValueStoreTest, AFileThatCannotBeOpenedIsReportedAndLeftUntouched) {
  LogCapture log;
  // Not a database at all.
  fs::path text = dir_ / "notes.db";
  const std::string content = "these are the player's notes, not a database\n";
  WriteBytes(text, content);
  // Each failure also says what kind it is: the player is told the reason.
  StoreProblem problem = StoreProblem::None;
  auto r = KeyValueStore::Open(text, &problem);
  EXPECT_FALSE(r.ok());
  EXPECT_EQ(problem, StoreProblem::Damaged);
  // The message names the file, so a log line is enough to tell which one was refused.
  EXPECT_NE(r.error().find(text.string()), std::string::npos);
  EXPECT_EQ(test::ReadFileBytes(text), content);
  EXPECT_TRUE(log.Contains("cannot open the store"));

  // A database, but another program's.
  fs::path other = dir_ / "other.db";
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(other.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE photos (id INTEGER); INSERT INTO photos VALUES (1)", nullptr, nullptr,
                         nullptr),
            SQLITE_OK);
  sqlite3_close(db);
  // Read after the raw connection is closed, so the snapshot is the finished file that the refused
  // open must not alter.
  const std::string before = test::ReadFileBytes(other);
  EXPECT_FALSE(KeyValueStore::Open(other, &problem).ok());
  EXPECT_EQ(problem, StoreProblem::Foreign);
  EXPECT_EQ(test::ReadFileBytes(other), before);

  // A folder that cannot be made (a file stands where it should be).
  WriteBytes(dir_ / "blocker", "x");
  EXPECT_FALSE(KeyValueStore::Open(dir_ / "blocker" / "profile.db", &problem).ok());
  EXPECT_EQ(problem, StoreProblem::Folder);
  // A folder where the file should be.
  fs::create_directories(dir_ / "adir");
  EXPECT_FALSE(KeyValueStore::Open(dir_ / "adir", &problem).ok());
  EXPECT_EQ(problem, StoreProblem::NotAFile);
  // And a good open says there is none.
  EXPECT_TRUE(KeyValueStore::Open(File(), &problem).ok());
  // The variable still held NotAFile from the open before, so a successful open must reset it.
  EXPECT_EQ(problem, StoreProblem::None);
}

TEST_F(KeyValueStoreTest, ADamagedStoreIsReportedAndLeftUntouched) {
  {
    auto s = OpenOk(File());
    ASSERT_TRUE(s);
    // 2000 values of 100 characters are at least 200,000 bytes, far more than the three 4096-byte
    // blocks needed below.
    for (int i = 0; i < 2000; ++i) s->SetString("key" + std::to_string(i), std::string(100, 'a' + i % 26));
  }
  std::string bytes = test::ReadFileBytes(File());
  ASSERT_GT(bytes.size(), 3 * 4096u);
  // Overwrites bytes 4196 to 12287. The first 4096 bytes, with SQLite's file header, stay intact,
  // so the file still looks like a database and the damage shows only when its content is checked.
  for (size_t i = 4096 + 100; i < 3 * 4096; ++i) bytes[i] = static_cast<char>(0xA5);  // scribble over pages
  WriteBytes(File(), bytes);
  StoreProblem problem = StoreProblem::None;
  EXPECT_FALSE(KeyValueStore::Open(File(), &problem).ok());
  EXPECT_EQ(problem, StoreProblem::Damaged);
  EXPECT_EQ(test::ReadFileBytes(File()), bytes);
}

TEST_F(KeyValueStoreTest, InMemoryStoreWorksButNeverClaimsToBeSaved) {
  LogCapture log;
  auto s = KeyValueStore::InMemory();
  s->SetInt("a", 1);
  EXPECT_EQ(s->GetInt("a"), 1);
  // Save fails each time because nothing reaches a disk, yet the warning is logged just once
  // however often it is called.
  EXPECT_FALSE(s->Save());
  EXPECT_FALSE(s->Save());
  EXPECT_EQ(log.Count("held in memory only"), 1u);
}

}  // namespace
