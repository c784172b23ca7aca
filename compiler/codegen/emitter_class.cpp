// Class and interface definitions, written the usual way: package objects under _global, the constructor
// function as _global.<name>, methods and instance defaults on its prototype, statics on the function,
// accessors through addProperty, and the prototype's members hidden with ASSetPropFlags.
#include "compiler/codegen/emitter.h"

namespace scriptloom {

namespace {

std::string ShortName(const std::string& full) {
    size_t dot = full.rfind('.');
    return dot == std::string::npos ? full : full.substr(dot + 1);
}

bool CallsSuper(const StmtList& body) {
    for (const auto& s : body) {
        if (s->kind != StmtKind::Expression)
            continue;
        const Expr& e = *s->as<ExpressionStmt>().expression;
        if (e.kind == ExprKind::Call && e.as<CallExpr>().callee->kind == ExprKind::Super)
            return true;
    }
    return false;
}

} // namespace

std::string Emitter::ClassName(const std::string& written) const {
    if (const Resolution* r = m_options.resolution) {
        auto it = r->aliases.find(written);
        if (it != r->aliases.end())
            return it->second;
        if (m_aliasMisses)
            m_aliasMisses->insert(written);
    }
    return written;
}

const std::string* Emitter::ClassAlias(const std::string& name) const {
    const Resolution* r = m_options.resolution;
    if (!r)
        return nullptr;
    auto it = r->aliases.find(name);
    if (it == r->aliases.end() && m_aliasMisses)
        m_aliasMisses->insert(name);
    bool isStatic = false;
    if (it == r->aliases.end() || it->second.find('.') == std::string::npos || LocalRegister(name) ||
        IsDeclaredLocal(name) || MemberClass(name, isStatic))
        return nullptr;
    return &it->second;
}

void Emitter::ClassPath(const std::string& full) {
    // Names a class from the top: the first part is never a short class name or a member.
    size_t dot = full.find('.');
    PushText(full.substr(0, dot));
    m_asm.Op(op::GetVariable);
    while (dot != std::string::npos) {
        size_t next = full.find('.', dot + 1);
        PushText(full.substr(dot + 1, next == std::string::npos ? std::string::npos : next - dot - 1));
        m_asm.Op(op::GetMember);
        dot = next;
    }
}

void Emitter::Implements(const ClassDecl& decl, int classRegister) {
    // Interfaces exist at run time from player 7; before, they are checked when compiling only.
    if (decl.interfaces.empty() || !V(7))
        return;
    for (const auto& i : decl.interfaces)
        ClassPath(ClassName(i.name));
    m_asm.PushInt(static_cast<int32_t>(decl.interfaces.size()));
    m_asm.PushRegister(classRegister);
    m_asm.Op(op::ImplementsOp);
}

void Emitter::EnsurePackages(const std::string& fullName) {
    // if (!_global.a) _global.a = new Object(); and so on for each package level.
    size_t dot = fullName.find('.');
    std::string parent = "_global";
    while (dot != std::string::npos) {
        std::string package = fullName.substr(0, dot);
        std::string part = package.substr(package.rfind('.') == std::string::npos ? 0 : package.rfind('.') + 1);
        int skip = m_asm.NewLabel();
        DottedValue("_global." + package);
        m_asm.If(skip);
        DottedValue(parent);
        PushText(part);
        m_asm.PushInt(0);
        PushText("Object");
        m_asm.Op(op::NewObject);
        m_asm.Op(op::SetMember);
        m_asm.Place(skip);
        parent = "_global." + package;
        dot = fullName.find('.', dot + 1);
    }
}

void Emitter::Class(const ClassDecl& decl) {
    if (decl.intrinsic)
        return;
    FunctionContext top;
    top.endLabel = m_asm.NewLabel();
    m_functions.push_back(std::move(top));
    At(decl.pos);

    const std::string global = "_global." + decl.name;
    const size_t dot = decl.name.rfind('.');
    const std::string parent = dot == std::string::npos ? "_global" : "_global." + decl.name.substr(0, dot);
    const std::string shortName = ShortName(decl.name);

    EnsurePackages(decl.name);
    int defined = m_asm.NewLabel();
    DottedValue(global);
    m_asm.Op(op::Not);
    m_asm.Op(op::Not);
    m_asm.If(defined);

    ClassContext cls;
    cls.fullName = decl.name;
    cls.hasSuper = !decl.superClass.empty();
    const ClassMember* constructor = nullptr;
    for (const auto& m : decl.members) {
        const std::string& name = m.kind == ClassMember::Kind::Method ? m.function->name : m.name;
        if (m.kind == ClassMember::Kind::Method && !m.isStatic && name == shortName && !decl.isInterface) {
            constructor = &m;
            continue;
        }
        if (m.isStatic)
            cls.staticMembers.emplace(name, decl.name);
        else
            cls.instanceMembers.insert(name);
    }
    if (const Resolution* r = m_options.resolution) {
        // Own members come first: a member of the class hides the superclass's of that name.
        for (const auto& name : r->inheritedInstance)
            if (!cls.staticMembers.count(name))
                cls.instanceMembers.insert(name);
        for (const auto& [name, owner] : r->inheritedStatic)
            if (!cls.instanceMembers.count(name))
                cls.staticMembers.emplace(name, owner);
    }
    const std::string superName = ClassName(decl.superClass.name);

    // The constructor, kept in a register as the class, and its prototype in another while the members
    // are defined.
    const int classReg = AcquireTemp(decl.pos);
    const int protoReg = AcquireTemp(decl.pos);
    auto pushReg = [&](int reg) { m_asm.PushRegister(reg); };
    DottedValue(parent);
    PushText(shortName);
    if (constructor) {
        const auto& f = *constructor->function;
        if (cls.hasSuper && !CallsSuper(f.body))
            m_implicitSuper = true;
        Function(f, false, &cls, false);
    } else {
        scriptloom::Function empty;
        empty.pos = decl.pos;
        if (cls.hasSuper)
            m_implicitSuper = true;
        Function(empty, false, &cls, false);
    }
    m_asm.OpWithPayload(op::StoreRegister, std::string(1, static_cast<char>(classReg)));
    m_asm.Op(op::SetMember);

    auto finish = [&] {
        ReleaseTemp(protoReg);
        ReleaseTemp(classReg);
    };
    if (decl.isInterface) {
        // An interface that extends others implements them, so that instanceof finds them too.
        Implements(decl, classReg);
        finish();
        m_asm.Place(defined);
        m_asm.Place(m_functions.back().endLabel);
        m_functions.pop_back();
        return;
    }

    if (cls.hasSuper) {
        At(decl.superClass.pos);
        if (V(7)) {
            pushReg(classReg);
            ClassPath(superName);
            m_asm.Op(op::Extends);
        } else {
            // SWF 6 has no Extends: the prototype is an instance of the superclass, made by its
            // constructor, which also gives it the superclass's prototype and constructor.
            pushReg(classReg);
            PushText("prototype");
            m_asm.PushInt(0);
            ClassPath(superName);
            m_asm.PushUndefined();
            m_asm.Op(op::NewMethod);
            m_asm.Op(op::SetMember);
        }
    }
    pushReg(classReg);
    PushText("prototype");
    m_asm.Op(op::GetMember);
    m_asm.OpWithPayload(op::StoreRegister, std::string(1, static_cast<char>(protoReg)));
    m_asm.Op(op::Pop);

    const std::string proto = global + ".prototype";
    std::vector<std::pair<std::string, bool>> accessors; // name, static
    for (const auto& m : decl.members) {
        if (&m == constructor)
            continue;
        At(m.pos);
        const int owner = m.isStatic ? classReg : protoReg;
        if (m.kind == ClassMember::Kind::Variable) {
            if (!m.init)
                continue;
            pushReg(owner);
            PushText(m.name);
            // An initializer names the class's statics as a static method does.
            m_functions.back().cls = &cls;
            m_functions.back().staticMethod = true;
            Value(*m.init);
            m_functions.back().cls = nullptr;
            m_asm.Op(op::SetMember);
            continue;
        }
        if (!m.function->hasBody)
            continue;
        std::string name = m.function->name;
        if (m.accessor != Accessor::None) {
            bool seen = false;
            for (const auto& a : accessors)
                seen = seen || (a.first == name && a.second == m.isStatic);
            if (!seen)
                accessors.emplace_back(name, m.isStatic);
            name = (m.accessor == Accessor::Getter ? "__get__" : "__set__") + name;
        }
        pushReg(owner);
        PushText(name);
        Function(*m.function, false, &cls, m.isStatic);
        m_asm.Op(op::SetMember);
    }

    // Accessors: owner.addProperty(name, owner.__get__name or null, owner.__set__name or null).
    for (const auto& [name, isStatic] : accessors) {
        const int owner = isStatic ? classReg : protoReg;
        bool hasGet = false, hasSet = false;
        for (const auto& m : decl.members)
            if (m.kind == ClassMember::Kind::Method && m.function->name == name && m.isStatic == isStatic) {
                hasGet = hasGet || m.accessor == Accessor::Getter;
                hasSet = hasSet || m.accessor == Accessor::Setter;
            }
        for (int k = 0; k < 2; ++k) {
            bool has = k == 0 ? hasSet : hasGet;
            if (has) {
                pushReg(owner);
                PushText((k == 0 ? "__set__" : "__get__") + name);
                m_asm.Op(op::GetMember);
            } else if (k == 0) {
                m_asm.PushNull(); // read-only
            } else {
                // The player adds no property without a getter function: a setter alone gets one that
                // gives undefined.
                scriptloom::Function none;
                none.pos = decl.pos;
                Function(none, false, &cls, isStatic);
            }
        }
        PushText(name);
        m_asm.PushInt(3);
        pushReg(owner);
        PushText("addProperty");
        m_asm.Op(op::CallMethod);
        m_asm.Op(op::Pop);
    }

    Implements(decl, classReg);

    // ASSetPropFlags(prototype, null, 1): the members do not show in for..in.
    m_asm.PushInt(1);
    m_asm.PushNull();
    DottedValue(proto);
    m_asm.PushInt(3);
    PushText("ASSetPropFlags");
    m_asm.Op(op::CallFunction);
    m_asm.Op(op::Pop);
    finish();

    m_asm.Place(defined);
    m_asm.Place(m_functions.back().endLabel);
    m_functions.pop_back();
}

} // namespace scriptloom
