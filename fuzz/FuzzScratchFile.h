#pragma once

#include "platform/TempFiles.h"
#include "script/ScriptSaveBinary.h"
#include "script/ScriptSaveObject.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

// One scratch file per fuzzing process for the input and one for extracted
// attachment data; both go when the process ends.
struct FuzzScratchFiles {
    std::string input = orvex::CreateTempFile("orvex-fuzz-in-", orvex::TempDirectoryFrom(std::getenv("TMPDIR")));
    std::string output = orvex::CreateTempFile("orvex-fuzz-out-", orvex::TempDirectoryFrom(std::getenv("TMPDIR")));
    FuzzScratchFiles()
    {
        if (input.empty() || output.empty())
            std::abort();
    }
    ~FuzzScratchFiles()
    {
        unlink(input.c_str());
        unlink(output.c_str());
    }
    void Write(const std::string& bytes) const
    {
        std::FILE* file = std::fopen(input.c_str(), "wb");
        if (!file)
            std::abort();
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }
};

// Walks everything a loader would walk: reads every value as a number and as
// a flag, compares every keyword, and asks every attachment for its data, so
// that the directory lookup and the decoder run on the input too.
inline void FuzzWalk(const orvex::ScriptNodeContents& contents, const std::string& output, int& budget)
{
    contents.ForEach(
        [](const orvex::ScriptSaveAttribute& attribute) {
            for (int v = 0; v < attribute.GetValueCount(); ++v) {
                (void)attribute.GetInt(v);
                (void)attribute.GetBool(v);
            }
        },
        [&](const orvex::ScriptSaveBinary& binary) {
            if (budget-- > 0)
                binary.ExtractTo(output);
            FuzzWalk(binary.Contents(), output, budget);
        },
        [&](const orvex::ScriptSaveObject& child) {
            (void)child.IsKeyword("ScriptList");
            FuzzWalk(child.Contents(), output, budget);
        });
}

inline void FuzzWalk(const orvex::ScriptSaveObject& root, const std::string& output, int& budget)
{
    (void)root.IsKeyword("ScriptList");
    FuzzWalk(root.Contents(), output, budget);
}
