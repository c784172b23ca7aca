/*
 * Loads class files on demand and answers questions about names, members and subtypes. Find asks
 * the finder for a path, Load reads and parses the file and splices its includes, and Index fills
 * the scope and member tables; Adopt feeds an already parsed script into the same Index. Resolve
 * turns a written name into one or more Find calls. LinksOf keeps the resolved superclass and
 * interfaces in m_links, and the member, dynamic and subtype queries walk those links. A class has
 * one ClassInfo per full name, so the code compares classes by address.
 */
#include "compiler/semantics/class_registry.h"

#include "compiler/syntax/messages.h"
#include "compiler/syntax/parser.h"

#include <unordered_set>

namespace scriptloom {

namespace {

std::string ShortName(const std::string& full) {
    size_t dot = full.rfind('.');
    return dot == std::string::npos ? full : full.substr(dot + 1);
}

std::string PackageOf(const std::string& full) {
    size_t dot = full.rfind('.');
    return dot == std::string::npos ? std::string() : full.substr(0, dot);
}

ClassDecl* ClassOf(Script& script) {
    for (auto& s : script.statements)
        if (s->kind == StmtKind::Class)
            return s->as<ClassStmt>().decl.get();
    return nullptr;
}

} // namespace

// Strips the name's parts from the end of the path, last part first. For com.site.Ball,
// "/w/com/site/Ball.as" shrinks to "/w/com/site", "/w/com" and then "/w", and the result is
// "/w/Ball.as". Any part that does not match gives an empty hint.
std::string PackageRootHint(const std::string& path, const std::string& className) {
    // Folders of the package, then the file: com.site.Ball is ".../com/site/Ball.as" with '/' or '\'.
    std::string rest = path;
    auto strip = [&rest](const std::string& part, bool file) {
        const std::string tail = file ? part + ".as" : part;
        // The extra character is the separator before the part. It makes a bare "Ball.as" fail and
        // keeps rest[at - 1] inside the string.
        if (rest.size() < tail.size() + 1)
            return false;
        const size_t at = rest.size() - tail.size();
        if (rest.compare(at, tail.size(), tail) != 0 || (rest[at - 1] != '/' && rest[at - 1] != '\\'))
            return false;
        rest.resize(at - 1);
        return true;
    };
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t dot; (dot = className.find('.', start)) != std::string::npos; start = dot + 1)
        parts.push_back(className.substr(start, dot - start));
    parts.push_back(className.substr(start));
    for (size_t i = parts.size(); i > 0; --i)
        if (!strip(parts[i - 1], i == parts.size()))
            return {};
    // A package directly under "/" leaves nothing here, as "/com/site/Ball.as" does, and so gives
    // no hint.
    if (rest.empty())
        return {};
    // `rest` is still a prefix of `path`, so this index is the last separator removed, and the
    // hint keeps the path's own '/' or '\'.
    const char separator = path[rest.size()];
    return rest + separator + parts.back() + ".as";
}

ClassRegistry::ClassRegistry(Finder finder, IncludeResolver includes, bool allowClasses)
    : m_finder(std::move(finder)), m_includes(std::move(includes)), m_allowClasses(allowClasses) {}

// A name that was looked up before is answered from m_classes, misses included, so the finder runs
// at most once for it and only the first call's rootHint matters.
ClassInfo* ClassRegistry::Find(const std::string& fullName, const std::string& rootHint) {
    if (!m_finder || fullName.empty())
        return nullptr;
    auto it = m_classes.find(fullName);
    if (it == m_classes.end()) {
        auto info = std::make_unique<ClassInfo>();
        info->name = fullName;
        ClassInfo* c = info.get();
        // The entry goes in before the finder runs and stays when no file is found; that is how a
        // miss is remembered. `c` stays valid because the map owns the ClassInfo through a
        // pointer.
        m_classes.emplace(fullName, std::move(info));
        std::string path;
        if (m_finder(fullName, rootHint, path) && !path.empty()) {
            c->found = true;
            c->path = path;
            Load(*c);
        }
        return c->found ? c : nullptr;
    }
    return it->second->found ? it->second.get() : nullptr;
}

// Every early return leaves `usable` false while `found` is already true, so Find still returns
// the class along with its diagnostics.
void ClassRegistry::Load(ClassInfo& c) {
    if (c.files.Read(c.path) != 0) {
        Diagnostic d;
        d.message = msg::Format(msg::kCannotRead, c.path);
        c.diagnostics.push_back(std::move(d));
        return;
    }
    ParseOptions options;
    options.codeType = CODE_SCRIPT_FILE;
    options.allowClasses = m_allowClasses;
    ParseResult result = ParseScript(c.files.At(0).text, options);
    c.diagnostics = std::move(result.diagnostics);
    if (!result.script)
        return;
    IncludeOptions includes{options, m_includes, c.path};
    // Includes come before Index, which derives `usable` from the diagnostics: an error in an
    // included file must already be in the list by then.
    SpliceIncludes(*result.script, c.files, includes, c.diagnostics);
    c.script = std::move(result.script);
    Index(c);
}

ClassInfo* ClassRegistry::Adopt(std::unique_ptr<Script> script, SourceFiles files, Diagnostics diagnostics) {
    // The declaration is looked up before the script moves. The pointer stays good afterwards,
    // since the Script object only changes owner.
    ClassDecl* decl = script ? ClassOf(*script) : nullptr;
    if (!decl)
        return nullptr;
    auto& slot = m_classes[decl->name];
    if (!slot)
        slot = std::make_unique<ClassInfo>();
    // The object stays where it was, so the classes that name it keep their links to it.
    ClassInfo& c = *slot;
    // This drops the old script and tables, so MemberInfo and Function pointers taken from the
    // earlier version of the class are dead from here on.
    c = ClassInfo();
    c.name = decl->name;
    c.found = true;
    c.files = std::move(files);
    c.path = c.files.Count() ? c.files.At(0).path : std::string();
    c.diagnostics = std::move(diagnostics);
    c.script = std::move(script);
    // The links were resolved from the old declaration, so they are dropped and LinksOf works them
    // out again when next asked.
    m_links.erase(&c);
    Index(c);
    return &c;
}

void ClassRegistry::Index(ClassInfo& c) {
    c.decl = ClassOf(*c.script);
    if (!c.decl) {
        Diagnostic d;
        d.message = msg::Format(msg::kClassFileDefinesNone, c.path, c.name);
        c.diagnostics.push_back(std::move(d));
        return;
    }
    // A file that defines another class leaves `decl` null and `usable` false, and its members are
    // not indexed. An adopted class passes this test, since its name was taken from the
    // declaration.
    if (c.decl->name != c.name) {
        Diagnostic d;
        d.line = c.decl->namePos.line;
        d.column = c.decl->namePos.column;
        d.message = msg::Format(msg::kClassFileDefinesOther, c.path, c.name, c.decl->name);
        c.diagnostics.push_back(std::move(d));
        c.decl = nullptr;
        return;
    }
    // A class with errors is still indexed below; it is up to the callers to test `usable`.
    c.usable = !HasErrors(c.diagnostics);

    NameScope& scope = c.scope;
    scope.package = PackageOf(c.name);
    scope.selfShort = ShortName(c.name);
    scope.selfFull = c.name;
    scope.rootHint = PackageRootHint(c.path, c.name);
    // emplace keeps the first import of a short name: after a.Ball and then b.Ball, "Ball" means
    // a.Ball.
    for (const auto& s : c.script->statements) {
        if (s->kind != StmtKind::Import)
            continue;
        const auto& i = s->as<ImportStmt>();
        if (i.wildcard)
            scope.wildcards.push_back(i.name);
        else
            scope.imports.emplace(ShortName(i.name), i.name);
    }

    const bool isInterface = c.decl->isInterface;
    for (const auto& m : c.decl->members) {
        MemberInfo info;
        info.isStatic = m.isStatic;
        info.isPrivate = m.access == Access::Private;
        info.owner = &c;
        info.pos = m.pos;
        // Static and instance members have separate tables, so one name can be in both. Within a
        // table the first declaration of a name stays and later ones are ignored.
        auto& table = m.isStatic ? c.staticMembers : c.instanceMembers;
        if (m.kind == ClassMember::Kind::Variable) {
            info.kind = MemberInfo::Kind::Variable;
            info.name = m.name;
            info.type = &m.type;
            table.emplace(m.name, info);
            continue;
        }
        const Function* f = m.function.get();
        info.name = f->name;
        // A plain instance method with the class's short name is the constructor and stays out of
        // the member tables. The first one counts; a repeat is skipped. Interfaces have no
        // constructor, so there it is an ordinary method.
        if (!m.isStatic && !isInterface && f->name == scope.selfShort && m.accessor == Accessor::None) {
            if (!c.constructor)
                c.constructor = f;
            continue;
        }
        if (m.accessor != Accessor::None) {
            // The getter and setter of a name share one entry: `get x` adds it as a Property, then
            // `set x` finds it and fills in `setter`. If a variable or method already has the
            // name, the entry is left alone.
            auto [it, added] = table.emplace(f->name, info);
            MemberInfo& p = it->second;
            if (added)
                p.kind = MemberInfo::Kind::Property;
            if (p.kind == MemberInfo::Kind::Property) {
                if (m.accessor == Accessor::Getter && !p.getter)
                    p.getter = f;
                if (m.accessor == Accessor::Setter && !p.setter)
                    p.setter = f;
            }
            continue;
        }
        info.kind = MemberInfo::Kind::Method;
        info.function = f;
        table.emplace(f->name, info);
    }
}

const ClassInfo* ClassRegistry::Resolve(const std::string& written, const NameScope& scope) {
    if (written.empty())
        return nullptr;
    // A dotted name is taken as a full name, so neither imports nor packages are tried.
    if (written.find('.') != std::string::npos)
        return Find(written, scope.rootHint);
    if (written == scope.selfShort && !scope.selfFull.empty())
        return Find(scope.selfFull, scope.rootHint);
    // An import decides the name even when its class is not found; the package, the wildcards and
    // the top level are then not tried.
    if (auto it = scope.imports.find(written); it != scope.imports.end())
        return Find(it->second, scope.rootHint);
    // In com.site, "Ball" is tried as com.site.Ball first. The misses of these attempts are
    // remembered by Find, so repeating them is cheap.
    if (!scope.package.empty())
        if (const ClassInfo* c = Find(scope.package + "." + written, scope.rootHint))
            return c;
    for (const auto& w : scope.wildcards)
        if (const ClassInfo* c = Find(w + "." + written, scope.rootHint))
            return c;
    return Find(written, scope.rootHint);
}

ClassRegistry::Links& ClassRegistry::LinksOf(const ClassInfo& c) {
    // The reference survives later insertions, because an unordered_map does not move its elements
    // when it grows.
    Links& links = m_links[&c];
    if (links.done || !c.decl)
        return links;
    links.done = true;
    if (!c.decl->superClass.empty()) {
        const ClassInfo* s = Resolve(c.decl->superClass.name, c.scope);
        // A superclass that is missing, unusable, an interface or the class itself becomes null.
        // IsDynamic sees the gap by comparing this link with the name in the declaration.
        links.superClass = s && s != &c && s->usable && !s->IsInterface() ? s : nullptr;
    }
    for (const auto& i : c.decl->interfaces) {
        const ClassInfo* x = Resolve(i.name, c.scope);
        // Names that do not resolve are left out, so the list can be shorter than the
        // declaration's; IsDynamic relies on that difference.
        if (x && x != &c && x->usable)
            links.interfaces.push_back(x);
    }
    return links;
}

const ClassInfo* ClassRegistry::SuperClass(const ClassInfo& c) {
    return LinksOf(c).superClass;
}

const std::vector<const ClassInfo*>& ClassRegistry::Interfaces(const ClassInfo& c) {
    return LinksOf(c).interfaces;
}

std::vector<const ClassInfo*> ClassRegistry::Ancestors(const ClassInfo& c) {
    std::vector<const ClassInfo*> out;
    // Starting with the class itself ends a cycle: if A extends B and B extends A, the ancestors
    // of A are just B.
    std::unordered_set<const ClassInfo*> seen{&c};
    for (const ClassInfo* s = SuperClass(c); s && seen.insert(s).second; s = SuperClass(*s))
        out.push_back(s);
    return out;
}

const MemberInfo* ClassRegistry::FindMember(const ClassInfo& c, const std::string& name, bool isStatic) {
    auto own = [&](const ClassInfo& x) -> const MemberInfo* {
        const auto& table = isStatic ? x.staticMembers : x.instanceMembers;
        auto it = table.find(name);
        return it == table.end() ? nullptr : &it->second;
    };
    // An interface can extend several others, so its members are searched with a stack, and `seen`
    // stops interfaces that extend each other from looping. Classes follow the single superclass
    // chain, nearest first, so an overriding member is found before the one it hides.
    if (c.IsInterface()) {
        if (isStatic)
            return nullptr;
        std::vector<const ClassInfo*> stack{&c};
        std::unordered_set<const ClassInfo*> seen{&c};
        while (!stack.empty()) {
            const ClassInfo* x = stack.back();
            stack.pop_back();
            if (const MemberInfo* m = own(*x))
                return m;
            for (const ClassInfo* i : Interfaces(*x))
                if (seen.insert(i).second)
                    stack.push_back(i);
        }
    } else {
        if (const MemberInfo* m = own(c))
            return m;
        for (const ClassInfo* a : Ancestors(c))
            if (const MemberInfo* m = own(*a))
                return m;
    }
    // Only instance names fall back to Object, which also covers interfaces and classes that name
    // no superclass. Static names end with the search above.
    if (isStatic)
        return nullptr;
    const ClassInfo* object = Builtin("Object");
    return object && object != &c && object->usable ? own(*object) : nullptr;
}

bool ClassRegistry::IsDynamic(const ClassInfo& c) {
    // A superclass or an extended interface that is not known may have any member.
    auto open = [this](const ClassInfo& x) {
        if (!x.decl || x.decl->dynamic)
            return true;
        if (!x.decl->superClass.empty() && !SuperClass(x))
            return true;
        // An interface that names two others of which one resolves has 1 against 2 and is open.
        // For a class, an unresolved interface does not count.
        return Interfaces(x).size() != x.decl->interfaces.size() && x.decl->isInterface;
    };
    if (open(c))
        return true;
    for (const ClassInfo* a : Ancestors(c))
        if (open(*a))
            return true;
    return false;
}

bool ClassRegistry::IsSubtype(const ClassInfo& a, const ClassInfo& b) {
    if (&a == &b || b.name == "Object")
        return true;
    // The search starts with the class and all its superclasses, so an interface implemented by a
    // superclass counts too. If Ball extends Shape and Shape implements Drawable, the stack is
    // Ball, Shape; popping Shape pushes Drawable, which then matches.
    std::vector<const ClassInfo*> stack{&a};
    for (const ClassInfo* x : Ancestors(a))
        stack.push_back(x);
    std::unordered_set<const ClassInfo*> seen(stack.begin(), stack.end());
    while (!stack.empty()) {
        const ClassInfo* x = stack.back();
        stack.pop_back();
        if (x == &b)
            return true;
        for (const ClassInfo* i : Interfaces(*x))
            if (seen.insert(i).second)
                stack.push_back(i);
    }
    return false;
}

// A type that does not resolve to a usable class becomes Any, so a missing or broken class file
// leaves the value unchecked. "Void" is matched before any class lookup.
Type ClassRegistry::TypeOf(const TypeRef& ref, const NameScope& scope) {
    if (ref.empty())
        return Type::Any();
    if (ref.name == "Void")
        return Type::Void();
    const ClassInfo* c = Resolve(ref.name, scope);
    return c && c->usable ? Type::Of(c) : Type::Any();
}

} // namespace scriptloom
