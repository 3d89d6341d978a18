// Writes the example result files: MakeExamples [folder] (default "examples").
#include "ExampleModels.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    const std::string folder = argc > 1 ? argv[1] : "examples";
    std::string error;
    // The || chain stops at the first writer that fails, so error holds that writer's reason and
    // the later writers do not run. Nothing here removes what earlier writers put in the folder.
    if (!kavexamples::WriteExamples(folder, error) ||
        !kavexamples::WriteJRFxExamples(folder, error) ||
        !kavexamples::WriteAnimationExamples(folder, error) ||
        !kavexamples::WriteFeaturesExample(folder, error) ||
        !kavexamples::WriteBeamsExample(folder, error))
    {
        std::fprintf(stderr, "MakeExamples: %s\n", error.c_str());
        return 1;
    }
    // The paths are printed only after all five writers have succeeded, so a failed run lists
    // nothing on standard output. The names come from the example tables and constants, not from a
    // scan of the folder.
    for (const kavexamples::ExampleFile& file : kavexamples::ExampleFiles())
        std::printf("%s/%s\n", folder.c_str(), file.name.c_str());
    for (const kavexamples::JRFxExampleFile& file : kavexamples::JRFxExampleFiles())
        std::printf("%s/%s\n", folder.c_str(), file.name.c_str());
    for (const kavexamples::AnimationExampleFile& file : kavexamples::AnimationExampleFiles())
        std::printf("%s/%s\n", folder.c_str(), file.name.c_str());
    std::printf("%s/%s\n", folder.c_str(), kavexamples::kFeaturesName);
    std::printf("%s/%s\n", folder.c_str(), kavexamples::kBeamsExample);
    return 0;
}
