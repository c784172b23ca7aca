#pragma once

#include "compiler/syntax/syntax_tree.h"

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

// What the type check found out about a script or a class that the code generator needs.
namespace scriptloom {

struct Resolution {
    // Classes the code names by a short name (an import, the same package): the name and the full name.
    std::unordered_map<std::string, std::string> aliases;
    // Calls that cast to a class, Ball(x): the full name of the class.
    std::unordered_map<const CallExpr*, std::string> casts;
    // The classes that must be in the movie for the code to run (none of them intrinsic), in order of
    // first use.
    std::vector<std::string> referenced;

    // For a class: the members of its superclasses that its methods may name without `this`: instance
    // names, and static names with the full name of the class that defines them.
    std::unordered_set<std::string> inheritedInstance;
    std::unordered_map<std::string, std::string> inheritedStatic;
    // The instance properties (get and set accessors) of its superclasses: `super.x` calls their
    // functions, as a method of the superclass is called, so that the accessor finds its own superclass.
    std::unordered_set<std::string> inheritedProperties;

    void Reference(const std::string& fullName) {
        for (const auto& r : referenced)
            if (r == fullName)
                return;
        referenced.push_back(fullName);
    }
};

} // namespace scriptloom
