#pragma once
// The argument (or environment) vector posix_spawn takes: a pointer to each
// text, then a null. The pointers are the texts' own: they live as long as
// the texts do.

#include <string>
#include <vector>

inline std::vector<char*> ArgPointers(const std::vector<std::string>& texts) {
    std::vector<char*> p;
    p.reserve(texts.size() + 1);
    for (const std::string& t : texts) {
        p.push_back(const_cast<char*>(t.c_str())); // posix_spawn only reads them
    }
    p.push_back(nullptr);
    return p;
}
