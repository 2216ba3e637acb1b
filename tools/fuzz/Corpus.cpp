/*
 * Gathers the starting inputs of a run and turns an index into one input. LoadCorpus reads the
 * named seeds, appends the built-ins, then fills the document list from that full set, so packs
 * also yield the documents inside them. MakeInput hands out the seeds by index first and mutates a
 * randomly picked one for later indexes, so the same inputs come back only if the corpus has the
 * same order.
 */
#include "tools/fuzz/Corpus.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "tools/fuzz/Mutator.h"

namespace bt::fuzz {

namespace fs = std::filesystem;

namespace {

Result<std::string> ReadWhole(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return Result<std::string>::Fail("cannot read " + file.string());
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Small packs of the shapes the reader must take in its stride.
std::vector<std::string> BuiltInPacks() {
  const std::string doc =
      R"({"tutorialHint":"","root":[{"sx":1,"sy":1,"r":0,"px":0,"py":5,"prefabType":"","type":"Duck"}]})";
  return {
      EncodePack(0, {}),
      EncodePack(1, {{"1001", doc}}),
      EncodePack(3, {{"1001", doc}, {"1002", ""}}),             // count above the pairs present
      EncodePack(2, {{"1001", doc}, {"1001", doc}}),            // the same key twice
      EncodePack(3, {{"", doc}, {"1002", doc}, {"1003", doc}}), // an empty key
      EncodePack(-1, {{"1001", doc}}),
      std::string("\x02\x00", 2),                                // shorter than its count
  };
}

std::vector<std::string> BuiltInDocuments() {
  return {
      "",
      R"({"root":[]})",
      R"({"tutorialHint":"a\"b\\c\u0001","root":[{"sx":1,"sy":1,"r":-90,"px":"1.5","py":0,"type":"Primitives"}]})",
  };
}

}  // namespace

Result<Corpus> LoadCorpus(Target target, const std::vector<std::string>& paths) {
  Corpus corpus;
  const std::string ext = target == Target::Document ? ".json" : ".bytes";
  for (const std::string& path : paths) {
    std::error_code ec;
    std::vector<fs::path> files;
    if (fs::is_directory(path, ec)) {
      for (const auto& entry : fs::directory_iterator(path, ec))
        if (entry.is_regular_file() && entry.path().extension() == ext) files.push_back(entry.path());
      // A directory iterator gives no fixed order, and the order decides which index gets which
      // seed.
      std::sort(files.begin(), files.end());
    } else if (fs::is_regular_file(path, ec)) {
      // A file named directly is taken whatever its extension.
      files.push_back(path);
    } else {
      return Result<Corpus>::Fail("no such seed file or folder: " + path);
    }
    for (const fs::path& file : files) {
      auto text = ReadWhole(file);
      if (!text) return Result<Corpus>::Fail(text.error());
      corpus.seeds.push_back(std::move(*text));
    }
  }
  for (std::string& seed : target == Target::Document ? BuiltInDocuments() : BuiltInPacks())
    corpus.seeds.push_back(std::move(seed));
  if (target == Target::Document) {
    corpus.documents = corpus.seeds;
  } else {
    // DecodePack keeps the pairs it read before any damage, so a broken pack can still add
    // documents.
    for (const std::string& pack : corpus.seeds)
      for (auto& pair : DecodePack(pack).pairs) corpus.documents.push_back(std::move(pair.second));
  }
  return corpus;
}

std::string MakeInput(Target target, const Corpus& corpus, uint64_t seed, uint64_t index) {
  // With 10 seeds, indexes 0 to 9 are the seeds themselves and index 10 is the first mutation.
  if (index < corpus.seeds.size()) return corpus.seeds[index];
  Rng rng = Rng::ForInput(seed, index);
  // The built-ins keep the seeds of a loaded corpus from being empty, so Below gets a range above
  // zero.
  const std::string& base = corpus.seeds[rng.Below(corpus.seeds.size())];
  return target == Target::Document ? MutateDocument(base, corpus.documents, rng, corpus.limits)
                                    : MutatePack(base, corpus.seeds, corpus.documents, rng, corpus.limits);
}

}  // namespace bt::fuzz
