#pragma once
// A program and its arguments as execv wants them: a null-terminated array
// of writable strings, kept alive as long as this is.
#include <string>
#include <vector>

class Argv {
  public:
    Argv(const std::string& program, const std::vector<std::string>& args) : words_{program} {
        words_.insert(words_.end(), args.begin(), args.end());
        for (std::string& word : words_)
            pointers_.push_back(word.data());
        pointers_.push_back(nullptr);
    }
    const char* Program() const { return pointers_[0]; }
    char** Data() { return pointers_.data(); }

  private:
    std::vector<std::string> words_;
    std::vector<char*> pointers_;
};
