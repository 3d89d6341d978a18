#include "TestArchives.h"

std::string kavtest::ArchivePath(const std::string& name)
{
    return std::string(KAV_TEST_ARCHIVE_DIR) + "/" + name;
}
