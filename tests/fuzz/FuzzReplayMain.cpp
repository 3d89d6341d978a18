// Replays fuzz inputs as an ordinary test: every file in the folders (or the single files)
// on the command line goes once through the target's LLVMFuzzerTestOneInput. A folder
// after --optional may be missing. The inputs run in a fresh temporary working folder, so
// targets that write their input to a file do not meet each other.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace fs = std::filesystem;

namespace
{
bool Collect(const fs::path& path, bool optional, std::vector<fs::path>& inputs)
{
    std::error_code ec;
    if (fs::is_regular_file(path, ec))
    {
        inputs.push_back(path);
        return true;
    }
    if (!fs::is_directory(path, ec))
    {
        if (optional)
            return true;
        fprintf(stderr, "no such input folder or file: %s\n", path.c_str());
        return false;
    }
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(path, ec))
        if (entry.is_regular_file(ec))
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    inputs.insert(inputs.end(), files.begin(), files.end());
    return true;
}
} // namespace

int main(int argc, char** argv)
{
    std::vector<fs::path> inputs;
    bool optional = false;
    for (int i = 1; i < argc; ++i)
    {
        if (strcmp(argv[i], "--optional") == 0)
        {
            optional = true;
            continue;
        }
        if (!Collect(fs::absolute(argv[i]), optional, inputs))
            return 1;
        optional = false;
    }
    if (inputs.empty())
    {
        fprintf(stderr, "no inputs to replay\n");
        return 1;
    }

    const char* base = getenv("TMPDIR");
    std::string sandbox = std::string(base && *base ? base : "/tmp") + "/kavfuzz-XXXXXX";
    if (!mkdtemp(sandbox.data()) || chdir(sandbox.c_str()) != 0)
    {
        perror("temporary folder");
        return 1;
    }
    // The targets' own files go there too, and leave with it.
    setenv("TMPDIR", sandbox.c_str(), 1);

    for (const fs::path& input : inputs)
    {
        std::ifstream in(input, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
        // An exact-size copy, so the sanitizers see reads past the end.
        std::unique_ptr<uint8_t[]> data(new uint8_t[bytes.size() ? bytes.size() : 1]);
        std::copy(bytes.begin(), bytes.end(), data.get());
        printf("%s (%zu bytes)\n", input.c_str(), bytes.size());
        fflush(stdout);
        LLVMFuzzerTestOneInput(data.get(), bytes.size());
    }
    printf("%zu inputs replayed\n", inputs.size());

    std::error_code ec;
    if (chdir("/") == 0)
        fs::remove_all(sandbox, ec);
    return 0;
}
