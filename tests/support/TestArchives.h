// The test archives that tests/support/make-archives.py zips from folders of tests/data
// before the tests run (the CTest fixture "TestArchives").
#pragma once

#include <string>

namespace kavtest
{
// Path of a made archive, e.g. ArchivePath("entries.zip").
std::string ArchivePath(const std::string& name);
} // namespace kavtest
