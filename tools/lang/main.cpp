// quendal_lang: keeps the translation source in step with the program's texts and makes the
// language file from it. Run without arguments for the commands.
#include "tools/lang/LangCatalog.h"

#include "core/text/Convert.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

// Returns 2 so that main can pass it straight on as the exit code, apart from the 1 used for
// failures and found faults.
int Usage()
{
    std::fprintf(stderr,
                 "usage: quendal_lang missing SOURCE [--append]  texts of the program without a record\n"
                 "                                               (--append adds empty records to SOURCE)\n"
                 "       quendal_lang unused SOURCE              records of texts the program no longer has\n"
                 "       quendal_lang check SOURCE               faults of the records (exit 1 if any)\n"
                 "       quendal_lang untranslated SOURCE        literal texts of the program's sources shown\n"
                 "                                               without the language table (exit 1 if any)\n"
                 "       quendal_lang generate SOURCE FILE       writes the language file\n");
    return 2;
}

// The texts of the resources and those the sources beside the translation source show through
// the table.
std::vector<lang::ProgramText> ProgramTexts(const std::string& sourcePath)
{
    // The resources come first, so a text that the sources show too keeps its resource origin.
    std::vector<lang::ProgramText> texts = lang::CollectProgramTexts();
    const std::string root = lang::SourceRootOf(sourcePath);
    // Without sources the list is shorter: "missing" then passes over texts only the sources show,
    // and "unused" lists their records.
    if (root.empty()) {
        std::fprintf(stderr, "no program sources beside %s: the resources' texts only\n", sourcePath.c_str());
        return texts;
    }
    // Keys are exact bytes, so "LOS" and "Los" stay two entries here, although Source::Find treats
    // them as one.
    std::set<std::string> seen;
    for (const lang::ProgramText& t : texts) seen.insert(t.german.GetString());
    // Binding the loop to the member keeps the whole temporary SourceScan alive, so its texts can
    // be moved from. The set takes its own copy of the key before the move.
    for (lang::ProgramText& t : lang::ScanSources(root).texts)
        if (seen.insert(t.german.GetString()).second) texts.push_back(std::move(t));
    return texts;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) return Usage();
    const std::string command = argv[1], path = argv[2];
    lang::Source source;
    std::string error;
    // The source is read before the command is looked at, so a malformed source ends with 1 even
    // when the command is unknown.
    if (!lang::ReadSource(path, source, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    // argc is tested before argv[3] is read; a fourth word other than --append falls through to
    // the usage text.
    if (command == "missing" && (argc == 3 || (argc == 4 && std::strcmp(argv[3], "--append") == 0))) {
        std::vector<lang::ProgramText> missing;
        for (const lang::ProgramText& t : ProgramTexts(path))
            if (!source.Find(t.german)) missing.push_back(t);
        // The list goes to stdout and the count to stderr, so redirected output holds only the
        // rows.
        for (const lang::ProgramText& t : missing)
            std::printf("%s\t%s\n", t.origin.GetString(), AnsiToUtf8(t.german).GetString());
        // Four arguments can only mean --append here, as the outer condition has checked the word.
        if (argc == 4 && !lang::AppendStubs(path, missing, error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
        std::fprintf(stderr, "%zu texts without a record%s\n", missing.size(), argc == 4 ? " appended" : "");
        return 0;
    }
    if (command == "unused" && argc == 3) {
        std::set<std::string> texts;
        for (const lang::ProgramText& t : ProgramTexts(path)) texts.insert(t.german.GetString());
        for (const lang::Record& r : source.records)
            if (!texts.count(r.text[0].GetString()))
                std::printf("line %d\t%s\n", r.line, AnsiToUtf8(r.text[0]).GetString());
        return 0;
    }
    if (command == "check" && argc == 3) {
        const std::vector<std::string> faults = lang::CheckSource(source);
        for (const std::string& f : faults) std::printf("%s\n", f.c_str());
        return faults.empty() ? 0 : 1;
    }
    if (command == "untranslated" && argc == 3) {
        const std::string root = lang::SourceRootOf(path);
        // Exit code 2 keeps "nothing could be scanned" apart from 1, "faults found".
        if (root.empty()) {
            std::fprintf(stderr, "no program sources beside %s\n", path.c_str());
            return 2;
        }
        const std::vector<std::string> faults = lang::ScanSources(root).faults;
        for (const std::string& f : faults) std::printf("%s\n", f.c_str());
        return faults.empty() ? 0 : 1;
    }
    if (command == "generate" && argc == 4) {
        // Binary mode keeps the CR LF line ends as made; text mode on Windows would write CR CR
        // LF.
        std::ofstream out(argv[3], std::ios::binary | std::ios::trunc);
        out << lang::MakeLanguageFile(source);
        // Flushing before the test brings out late write errors; a failed open leaves the stream
        // failed too, so one test covers both.
        out.flush();
        if (!out) {
            std::fprintf(stderr, "%s: cannot be written\n", argv[3]);
            return 1;
        }
        return 0;
    }
    // Also reached by a known command with the wrong argument count, such as "generate SOURCE"
    // without FILE (argc 3).
    return Usage();
}
