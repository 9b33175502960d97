// quendal_lang: keeps the translation source in step with the program's texts and makes the
// language file from it. Run without arguments for the commands.
#include "tools/lang/LangCatalog.h"

#include "core/text/Convert.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <set>
#include <string>

namespace {

int Usage()
{
    std::fprintf(stderr,
                 "usage: quendal_lang missing SOURCE [--append]  texts of the program without a record\n"
                 "                                               (--append adds empty records to SOURCE)\n"
                 "       quendal_lang unused SOURCE              records of texts the program no longer has\n"
                 "       quendal_lang check SOURCE               faults of the records (exit 1 if any)\n"
                 "       quendal_lang generate SOURCE FILE       writes the language file\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) return Usage();
    const std::string command = argv[1], path = argv[2];
    lang::Source source;
    std::string error;
    if (!lang::ReadSource(path, source, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    if (command == "missing" && (argc == 3 || (argc == 4 && std::strcmp(argv[3], "--append") == 0))) {
        std::vector<lang::ProgramText> missing;
        for (const lang::ProgramText& t : lang::CollectProgramTexts())
            if (!source.Find(t.german)) missing.push_back(t);
        for (const lang::ProgramText& t : missing)
            std::printf("%s\t%s\n", t.origin.GetString(), AnsiToUtf8(t.german).GetString());
        if (argc == 4 && !lang::AppendStubs(path, missing, error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
        std::fprintf(stderr, "%zu texts without a record%s\n", missing.size(), argc == 4 ? " appended" : "");
        return 0;
    }
    if (command == "unused" && argc == 3) {
        std::set<std::string> texts;
        for (const lang::ProgramText& t : lang::CollectProgramTexts()) texts.insert(t.german.GetString());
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
    if (command == "generate" && argc == 4) {
        std::ofstream out(argv[3], std::ios::binary | std::ios::trunc);
        out << lang::MakeLanguageFile(source);
        out.flush();
        if (!out) {
            std::fprintf(stderr, "%s: cannot be written\n", argv[3]);
            return 1;
        }
        return 0;
    }
    return Usage();
}
