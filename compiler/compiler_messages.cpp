// InfsMgr and CompilationInf: the compiler's messages.
#include "compiler/compiler_messages.h"

#include <algorithm>

// The link starts as null, so a message copied out of a list never leads into the rest of that
// list.
CompilationInf::CompilationInf(const CompilationInf& other)
    : kind(other.kind), line(other.line), column(other.column), file(other.file), description(other.description),
      source(other.source), location(other.location), includedFile(other.includedFile), next(nullptr) {}

CompilationInf& CompilationInf::operator=(const CompilationInf& other) {
    // The link is left alone: it belongs to the list that holds this message.
    kind = other.kind;
    line = other.line;
    column = other.column;
    file = other.file;
    description = other.description;
    source = other.source;
    location = other.location;
    includedFile = other.includedFile;
    return *this;
}

// Add builds a new chain here, because the links in the other list point at the messages that list
// owns.
InfsMgr::InfsMgr(const InfsMgr& other) {
    for (const auto& item : other.m_items)
        Add(*item);
}

InfsMgr& InfsMgr::operator=(const InfsMgr& other) {
    if (this != &other) {
        // The copy is complete before m_items changes, so a failed allocation leaves this list as
        // it was. Moving the vector keeps each message at its heap address, so the `next` links
        // stay valid.
        InfsMgr copy(other);
        m_items = std::move(copy.m_items);
    }
    return *this;
}

InfsMgr::~InfsMgr() = default;

CompilationInf& InfsMgr::Add(const CompilationInf& message) {
    auto item = std::make_unique<CompilationInf>(message);
    CompilationInf* added = item.get();
    // The old last message must be linked before the push, while back() is still that message.
    if (!m_items.empty())
        m_items.back()->next = added;
    m_items.push_back(std::move(item));
    return *added;
}

int InfsMgr::ErrorCount() const {
    // Any kind other than KIND_WARNING counts as an error, so errors and warnings add up to
    // Count().
    return static_cast<int>(std::count_if(m_items.begin(), m_items.end(),
                                          [](const auto& m) { return m->kind != CompilationInf::KIND_WARNING; }));
}

int InfsMgr::WarningCount() const {
    return Count() - ErrorCount();
}
