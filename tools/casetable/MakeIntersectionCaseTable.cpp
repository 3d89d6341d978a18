// Writes the rows of the intersectors' cut-edge order table:
// MakeIntersectionCaseTable [file] (default api/features/BKOIntersectionCaseRows.h).
#include "IntersectionCaseTable.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    const std::string path = argc > 1 ? argv[1] : "api/features/BKOIntersectionCaseRows.h";
    std::vector<kavcasetable::CaseRow> rows;
    std::string error;
    if (!kavcasetable::MakeCaseTable(rows, error))
    {
        std::fprintf(stderr, "MakeIntersectionCaseTable:\n%s", error.c_str());
        return 1;
    }
    const std::string text = kavcasetable::FormatCaseTableSource(rows);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file || std::fwrite(text.data(), 1, text.size(), file) != text.size() ||
        std::fclose(file) != 0)
    {
        std::fprintf(stderr, "MakeIntersectionCaseTable: cannot write %s\n", path.c_str());
        return 1;
    }
    std::printf("%s\n", path.c_str());
    return 0;
}
