// Accuracy and speed of Vorlith's spell checker beside Debian's libhunspell, used
// here only as a black-box reference through its public C API (never by the
// product). See README.md.
#include <hunspell/hunspell.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <iterator>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/spell/agreement_words.h"
#include "engine/spell/checker.h"
#include "engine/spell/extract.h"

namespace fs = std::filesystem;
using vorlith::spell::Checker;
using Clock = std::chrono::steady_clock;

namespace {

// The whole file as raw bytes.
std::string read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

double ms_since(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Returns 0 for an empty vector so the report can still be printed when a list has no entries.
double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// The index is floor(p × n), clamped to the last element: 1,000 times at 0.95 give index 950, and
// 10 times give index 9.
double percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size())))];
}

// The prose: license texts (each once) and the English fortune files of Debian's
// "fortunes" package, when installed.
std::vector<fs::path> default_corpus() {
  // Files are deduplicated by content, and license paths are resolved with canonical, so a text
  // reachable under several names counts once. Sorting keeps the order stable. Paths that are not
  // regular files are skipped.
  std::vector<fs::path> files;
  std::set<std::string> seen_contents;
  auto add = [&](const fs::path& path) {
    std::error_code code;
    if (!fs::is_regular_file(path, code)) return;
    const std::string content = read(path);
    if (seen_contents.insert(content).second) files.push_back(path);
  };
  std::vector<fs::path> licenses;
  for (const auto& entry : fs::directory_iterator("/usr/share/common-licenses")) licenses.push_back(entry.path());
  std::sort(licenses.begin(), licenses.end());
  for (const auto& path : licenses) add(fs::canonical(path));
  for (const char* name : {"literature", "wisdom", "people", "love", "men-women", "humorists", "education", "work",
                           "politics", "science", "miscellaneous", "fortunes", "platitudes", "songs-poems",
                           "pets", "food", "magic", "medicine", "kids", "sports", "news", "family"})
    add(fs::path("/usr/share/games/fortunes") / name);
  return files;
}

// A thin wrapper over the C API. The handle is created, replaced and destroyed by run, not by this
// struct.
struct Hun {
  Hunhandle* handle = nullptr;
  bool spell(const std::string& w) const { return Hunspell_spell(handle, w.c_str()) != 0; }
  std::vector<std::string> suggest(const std::string& w) const {
    char** list = nullptr;
    const int n = Hunspell_suggest(handle, &list, w.c_str());
    // A negative count is treated as zero. The strings are copied out before the library frees its
    // list.
    std::vector<std::string> out(list, list + std::max(n, 0));
    Hunspell_free_list(handle, &list, n);
    return out;
  }
};

// A misspelling of a word: one random edit (delete, insert, replace, swap).
std::string misspell(const std::string& word, std::mt19937& random) {
  // The word must not be empty, since positions are drawn from 0 to size − 1; callers pass words
  // of 4 or more letters. A replacement can draw the same letter and return the word unchanged,
  // and the caller then drops that case because both checkers accept it.
  static const std::string letters = "abcdefghijklmnopqrstuvwxyz";
  std::string w = word;
  std::uniform_int_distribution<std::size_t> at(0, w.size() - 1);
  std::uniform_int_distribution<std::size_t> letter(0, letters.size() - 1);
  const std::size_t i = at(random);
  switch (random() % 4) {
    case 0: w.erase(i, 1); break;
    case 1: w.insert(w.begin() + static_cast<std::ptrdiff_t>(i), letters[letter(random)]); break;
    case 2: w[i] = letters[letter(random)]; break;
    default:
      // A swap at the last position has no right neighbour, so that edit falls back to a deletion.
      if (i + 1 < w.size()) std::swap(w[i], w[i + 1]);
      else w.erase(i, 1);
  }
  return w;
}

// Loads both dictionaries, compares accept/reject decisions over every token, measures check
// throughput, then compares suggestions for generated misspellings. One Markdown section goes to
// report and one tab-separated line per misspelling goes to details.
void run(const std::string& lang, const fs::path& dict_dir, const std::vector<std::string>& prose,
         std::size_t misspelling_count, std::ostream& report, std::ostream& details) {
  const fs::path aff = dict_dir / (lang + ".aff");
  const fs::path dic = dict_dir / (lang + ".dic");

  // Dictionary load (reading the files included for both), best of 5.
  std::vector<double> our_loads, hun_loads;
  std::unique_ptr<Checker> ours;
  Hun hun;
  for (int i = 0; i < 5; ++i) {
    auto start = Clock::now();
    // Our load time includes reading both files into strings, while libhunspell opens the files
    // itself, so both timings cover file reading.
    auto checker = std::make_unique<Checker>(read(aff), read(dic));
    our_loads.push_back(ms_since(start));
    ours = std::move(checker);
    start = Clock::now();
    Hunhandle* handle = Hunspell_create(aff.c_str(), dic.c_str());
    hun_loads.push_back(ms_since(start));
    // The previous handle is destroyed before it is replaced, so only the last of the five loads
    // stays alive. The table reports the median of the five times.
    if (hun.handle) Hunspell_destroy(hun.handle);
    hun.handle = handle;
  }

  // English is measured on prose; every other language on words drawn from its
  // own dictionary (listed, derived, compounds, misspellings), as the agreement
  // test draws them.
  const bool english = lang.rfind("en", 0) == 0 && !prose.empty();
  const std::vector<std::string> tokens = english ? prose : vorlith::spell::agreement::word_list(*ours, read(dic), 3000);

  // Check agreement over every token.
  std::size_t agree = 0, only_ours = 0, only_hun = 0;
  std::map<std::string, int> ours_accepts, hun_accepts;
  // Repeated tokens count each time they occur. Disagreements are also tallied per word for the
  // frequency lists at the end.
  for (const auto& token : tokens) {
    const bool a = ours->check(token);
    const bool b = hun.spell(token);
    if (a == b) ++agree;
    else if (a) ++only_ours, ++ours_accepts[token];
    else ++only_hun, ++hun_accepts[token];
  }

  // Check throughput: every token, three rounds each, best round.
  auto throughput = [&](auto&& check) {
    double best = 1e300;
    std::size_t sink = 0;
    for (int round = 0; round < 3; ++round) {
      const auto start = Clock::now();
      for (const auto& token : tokens) sink += check(token) ? 1 : 0;
      best = std::min(best, ms_since(start));
    }
    if (sink == 42) std::cerr << "";
    return static_cast<double>(tokens.size()) / (best / 1000.0);
  };
  const double our_rate = throughput([&](const std::string& w) { return ours->check(w); });
  const double hun_rate = throughput([&](const std::string& w) { return hun.spell(w); });

  // Misspellings: one random edit of distinct corpus words (4+ letters) that both
  // checkers accept, kept when both reject the result.
  std::vector<std::string> sources;
  {
    // Only distinct tokens of 4 or more characters, without an apostrophe, that both checkers
    // accept can seed a misspelling.
    std::set<std::string> seen;
    for (const auto& token : tokens)
      if (token.size() >= 4 && token.find('\'') == std::string::npos && seen.insert(token).second &&
          ours->check(token) && hun.spell(token))
        sources.push_back(token);
  }
  // A fixed seed gives the same shuffle and the same edits on every run with the same tokens.
  std::mt19937 random(20261101);
  std::shuffle(sources.begin(), sources.end(), random);
  std::vector<std::pair<std::string, std::string>> cases;  // {misspelt, original}
  std::set<std::string> used;
  for (const auto& word : sources) {
    if (cases.size() >= misspelling_count) break;
    const std::string wrong = misspell(word, random);
    // Empty results, repeats of an earlier misspelling, and edits either checker still accepts are
    // skipped. Fewer cases than requested remain when the sources run out.
    if (wrong.empty() || !used.insert(wrong).second || ours->check(wrong) || hun.spell(wrong)) continue;
    cases.emplace_back(wrong, word);
  }
  std::size_t top1 = 0, top5 = 0, with_reference = 0, our_orig1 = 0, hun_orig1 = 0, our_orig5 = 0, hun_orig5 = 0;
  std::vector<double> our_times, hun_times;
  for (const auto& [wrong, original] : cases) {
    auto start = Clock::now();
    const auto a = ours->suggest(wrong);
    our_times.push_back(ms_since(start));
    start = Clock::now();
    const auto b = hun.suggest(wrong);
    hun_times.push_back(ms_since(start));
    // Top-1 and top-5 agreement are measured only when libhunspell offers a suggestion, and
    // with_reference is their denominator.
    if (!b.empty()) {
      ++with_reference;
      if (!a.empty() && a[0] == b[0]) ++top1;
      // Looks for libhunspell's first suggestion among at most our first five.
      if (std::find(a.begin(), a.begin() + std::min<std::size_t>(5, a.size()), b[0]) != a.begin() + std::min<std::size_t>(5, a.size())) ++top5;
    }
    auto rank = [&](const std::vector<std::string>& list) {
      return static_cast<std::size_t>(std::find(list.begin(), list.end(), original) - list.begin());
    };
    our_orig1 += rank(a) == 0;
    hun_orig1 += rank(b) == 0;
    our_orig5 += rank(a) < 5;
    hun_orig5 += rank(b) < 5;
    // Each line holds the language, the misspelling, the original and up to five suggestions from
    // each checker.
    details << lang << "\t" << wrong << "\t" << original << "\tours: ";
    for (std::size_t k = 0; k < a.size() && k < 5; ++k) details << (k ? ", " : "") << a[k];
    details << "\tlibhunspell: ";
    for (std::size_t k = 0; k < b.size() && k < 5; ++k) details << (k ? ", " : "") << b[k];
    details << "\n";
  }

  // A zero denominator prints 0.00 %.
  auto pct = [](std::size_t n, std::size_t d) {
    std::ostringstream s;
    s << std::fixed << std::setprecision(2) << (d ? 100.0 * static_cast<double>(n) / static_cast<double>(d) : 0.0) << " %";
    return s.str();
  };
  auto num = [](double v, int precision = 1) {
    std::ostringstream s;
    s << std::fixed << std::setprecision(precision) << v;
    return s.str();
  };
  // Each ratio divides our figure by libhunspell's: above 1 means a longer time, or a higher rate
  // for the check row.
  const double our_load = median(our_loads), hun_load = median(hun_loads);
  report << "\n## " << lang << "\n\n"
         << "Tokens: " << tokens.size() << "; misspellings: " << cases.size() << " (" << with_reference
         << " with a libhunspell suggestion)\n\n"
         << "| measure | Vorlith | libhunspell | ratio (Vorlith / libhunspell) |\n|---|---|---|---|\n"
         << "| dictionary load, median of 5 (ms) | " << num(our_load) << " | " << num(hun_load) << " | "
         << num(our_load / hun_load, 2) << " |\n"
         << "| Check (words/s) | " << num(our_rate, 0) << " | " << num(hun_rate, 0) << " | " << num(our_rate / hun_rate, 2)
         << " |\n"
         << "| Suggest median (ms per misspelt word) | " << num(median(our_times), 3) << " | "
         << num(median(hun_times), 3) << " | " << num(median(our_times) / median(hun_times), 2) << " |\n"
         << "| Suggest 95th percentile (ms) | " << num(percentile(our_times, 0.95), 3) << " | "
         << num(percentile(hun_times, 0.95), 3) << " | "
         << num(percentile(our_times, 0.95) / percentile(hun_times, 0.95), 2) << " |\n"
         << "| original word ranked first | " << pct(our_orig1, cases.size()) << " | " << pct(hun_orig1, cases.size())
         << " | |\n"
         << "| original word in the first 5 | " << pct(our_orig5, cases.size()) << " | "
         << pct(hun_orig5, cases.size()) << " | |\n\n"
         << "- Check agreement: " << pct(agree, tokens.size()) << " (" << only_ours
         << " tokens accepted only by Vorlith, " << only_hun << " only by libhunspell)\n"
         << "- Top-1 suggestion agreement (same first suggestion): " << pct(top1, with_reference) << "\n"
         << "- Top-5 suggestion agreement (libhunspell's first within Vorlith's first 5): " << pct(top5, with_reference)
         << "\n";
  // Negating the counts makes an ascending sort put the most frequent words first, with ties in
  // alphabetical order. At most 15 are listed.
  auto most = [](const std::map<std::string, int>& counts) {
    std::vector<std::pair<int, std::string>> list;
    for (const auto& [word, n] : counts) list.emplace_back(-n, word);
    std::sort(list.begin(), list.end());
    std::ostringstream s;
    for (std::size_t i = 0; i < list.size() && i < 15; ++i) s << (i ? ", " : "") << list[i].second << " (" << -list[i].first << ")";
    return s.str();
  };
  report << "- Accepted only by Vorlith, most frequent: " << most(ours_accepts) << "\n"
         << "- Accepted only by libhunspell, most frequent: " << most(hun_accepts) << "\n";
  // Releases the handle kept from the last load.
  Hunspell_destroy(hun.handle);
}

}  // namespace

int main(int argc, char** argv) {
  fs::path dict_dir = "/usr/share/hunspell";
  std::size_t misspellings = 1000;
  std::vector<std::string> langs{"en_GB", "en_US", "de_DE", "fr_FR", "es_ES"};
  std::vector<fs::path> corpus;
  fs::path details_path = "spell-suggestions.tsv";
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Each option takes the following argument as its value. --lang replaces the list with one
    // code, and --langs splits a comma list. Any other argument is a corpus file.
    if (arg == "--dict-dir" && i + 1 < argc) dict_dir = argv[++i];
    else if (arg == "--misspellings" && i + 1 < argc) misspellings = std::stoul(argv[++i]);
    else if (arg == "--lang" && i + 1 < argc) langs = {argv[++i]};
    else if (arg == "--langs" && i + 1 < argc) {
      langs.clear();
      std::stringstream list(argv[++i]);
      for (std::string lang; std::getline(list, lang, ',');) langs.push_back(lang);
    }
    else if (arg == "--details" && i + 1 < argc) details_path = argv[++i];
    else if (arg == "--help") {
      std::cout << "spell_bench [--dict-dir DIR] [--lang CODE | --langs A,B,...] [--misspellings N] [--details FILE] [TEXT...]\n";
      return 0;
    } else corpus.push_back(arg);
  }
  // The default corpus is used only when no text files were named.
  if (corpus.empty()) corpus = default_corpus();
  std::vector<std::string> tokens;
  // Tokens are extracted once and shared by every language; only English uses them, and the other
  // languages draw words from their dictionaries.
  for (const auto& file : corpus)
    for (auto& token : vorlith::spell::extract_words(read(file))) tokens.push_back(std::move(token.word));
  std::ofstream details(details_path);
  std::cout << "# Spell checker: Vorlith beside libhunspell\n\nCorpus: " << corpus.size() << " files, " << tokens.size()
            << " tokens (the checker's word extraction)\n";
  for (const auto& lang : langs) {
    // A language whose .aff or .dic file is absent gets a "skipped" section instead of a run.
    if (!fs::exists(dict_dir / (lang + ".aff")) || !fs::exists(dict_dir / (lang + ".dic"))) {
      std::cout << "\n## " << lang << "\n\nnot installed, skipped\n";
      continue;
    }
    run(lang, dict_dir, tokens, misspellings, std::cout, details);
  }
  std::cout << "\nSuggestions of each misspelling: " << details_path.string() << "\n";
  return 0;
}
