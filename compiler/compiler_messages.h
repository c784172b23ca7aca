#pragma once

// InfsMgr and CompilationInf: the compiler's messages.

#include <memory>
#include <string>
#include <vector>

// One compiler message. Messages of a list are chained by `next`, from InfsMgr::begin() to InfsMgr::end().
class CompilationInf {
public:
    enum Kind { KIND_ERROR = 0, KIND_WARNING = 1 };

    CompilationInf() = default;
    // Copies every field except the link: a copy stands alone until a list takes it.
    CompilationInf(const CompilationInf& other);
    CompilationInf& operator=(const CompilationInf& other);

    // True when the message concerns another file than the source of the call (an included file or a
    // class file), which is then shown with its own path and line.
    bool isIncludedFile() const { return includedFile; }

    int kind = KIND_ERROR;    // 1 warning, anything else an error
    int line = 0;             // 1-based line in `file`; 0 when the message concerns the whole file
    int column = 0;           // 1-based column (characters) in that line; 0 when unknown
    std::string file;         // path of the file the message is about
    std::string description;  // the message text
    std::string source;       // the text of that line, without its line end and outer blanks
    void* location = nullptr; // the location pointer given to the call; null for class-walk messages
    bool includedFile = false;
    CompilationInf* next = nullptr;
};

using compilation_information_unit = CompilationInf;

// The message list of one compile call. Walk it as
//     for (CompilationInf* m = list.begin(); m != list.end(); m = m->next)
// or with a range-for. Receivers may delete a list through this base (the destructor is virtual).
class InfsMgr {
public:
    // Follows `next`; converts to the message pointer, so the pointer walk above works too.
    class Iterator {
    public:
        Iterator() = default;
        explicit Iterator(CompilationInf* node) : m_node(node) {}
        operator CompilationInf*() const { return m_node; }
        CompilationInf& operator*() const { return *m_node; }
        CompilationInf* operator->() const { return m_node; }
        Iterator& operator++() {
            m_node = m_node->next;
            return *this;
        }
        friend bool operator==(const Iterator& a, const Iterator& b) { return a.m_node == b.m_node; }

    private:
        CompilationInf* m_node = nullptr;
    };

    InfsMgr() = default;
    InfsMgr(const InfsMgr& other);
    InfsMgr& operator=(const InfsMgr& other);
    InfsMgr(InfsMgr&& other) noexcept = default;
    InfsMgr& operator=(InfsMgr&& other) noexcept = default;
    virtual ~InfsMgr();

    bool IsEmpty() const { return m_items.empty(); }
    Iterator begin() const { return Iterator(m_items.empty() ? nullptr : m_items.front().get()); }
    Iterator end() const { return Iterator(nullptr); }

    // Appends a copy of the message and returns it.
    CompilationInf& Add(const CompilationInf& message);
    void Clear() { m_items.clear(); }
    int Count() const { return static_cast<int>(m_items.size()); }
    int ErrorCount() const;
    int WarningCount() const;

private:
    std::vector<std::unique_ptr<CompilationInf>> m_items;
};
