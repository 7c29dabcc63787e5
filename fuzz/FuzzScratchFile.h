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
    std::string input = orvex::CreateTempFile("orvex-fuzz-in-");
    std::string output = orvex::CreateTempFile("orvex-fuzz-out-");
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

// Walks everything a loader would walk and asks every attachment for its
// data, so that the directory lookup and the decoder run on the input too.
inline void FuzzWalk(orvex::ScriptSaveObject& node, const std::string& output, int& budget);

inline void FuzzWalkBinary(orvex::ScriptSaveBinary& binary, const std::string& output, int& budget)
{
    if (budget-- > 0)
        binary.ExtractTo(output);
    for (int i = 0; i < binary.GetAttributeCount(); ++i)
        for (int v = 0; v < binary.GetAttribute(i).GetValueCount(); ++v)
            (void)binary.GetAttribute(i).GetBool(v);
    for (int i = 0; i < binary.GetBinaryCount(); ++i)
        FuzzWalkBinary(binary.GetBinary(i), output, budget);
    for (int i = 0; i < binary.GetObjectCount(); ++i)
        FuzzWalk(binary.GetObject(i), output, budget);
}

inline void FuzzWalk(orvex::ScriptSaveObject& node, const std::string& output, int& budget)
{
    (void)node.IsKeyword("ScriptList");
    for (int i = 0; i < node.GetAttributeCount(); ++i)
        for (int v = 0; v < node.GetAttribute(i).GetValueCount(); ++v)
            (void)node.GetAttribute(i).GetInt(v);
    for (int i = 0; i < node.GetBinaryCount(); ++i)
        FuzzWalkBinary(node.GetBinary(i), output, budget);
    for (int i = 0; i < node.GetObjectCount(); ++i)
        FuzzWalk(node.GetObject(i), output, budget);
}
