/*
 * Replaces #include statements in a parsed tree with the statements of the files they name.
 * Splicer walks statement lists, single-statement bodies and expressions; at a directive, Expand
 * resolves, reads and parses the file, walks the result the same way, and then moves its
 * statements into place. m_stack holds the files being expanded at the moment, and both the cycle
 * and the depth checks read it. The arenas of all the spliced parses end up in the target script,
 * which must outlive the nodes.
 */
#include "compiler/semantics/include_pass.h"

#include "compiler/syntax/messages.h"
#include "compiler/syntax/tree_walk.h"

#include <filesystem>

namespace scriptloom {

namespace {

class Splicer {
public:
    Splicer(SourceFiles& files, const IncludeOptions& options, Diagnostics& diagnostics)
        : m_files(files), m_options(options), m_diagnostics(diagnostics) {}

    void Run(Script& script) {
        m_target = &script;
        // Slot allocates its blocks from the first arena, so there must be one.
        if (script.arenas.empty())
            script.arenas.push_back(std::make_shared<NodeArena>());
        // The script is frame 0, so a file that includes the script itself is caught as a cycle.
        m_stack.push_back({0, {}, Canonical(m_files.Count() ? m_files.At(0).path : std::string())});
        List(script.statements, true);
        m_stack.pop_back();
    }

private:
    struct Frame {
        int fileIndex;
        std::string written; // the path as its #include gave it
        std::string canonical;
    };

    // Gives different spellings of a path one form, so that "x/../a.as" and "a.as" compare equal.
    // If the file system reports an error, the path is used as written.
    static std::string Canonical(const std::string& path) {
        if (path.empty())
            return {};
        std::error_code error;
        std::filesystem::path p = std::filesystem::weakly_canonical(path, error);
        return error ? path : p.string();
    }

    void Error(SourcePos pos, std::string message) { AddDiagnostic(m_diagnostics, pos, std::move(message)); }

    // `topLevel` is true only for the script's own list and for files included directly in it;
    // Expand picks the parse mode from it. A list without a directive of its own is walked in
    // place and not rebuilt.
    void List(StmtList& list, bool topLevel) {
        bool any = false;
        for (const auto& s : list)
            any = any || s->kind == StmtKind::Include;
        if (!any) {
            for (auto& s : list)
                Statement(*s);
            return;
        }
        StmtList out;
        for (auto& s : list) {
            if (s->kind == StmtKind::Include) {
                Expand(s->as<IncludeStmt>(), topLevel, out);
            } else {
                Statement(*s);
                out.push_back(std::move(s));
            }
        }
        list = std::move(out);
    }

    // A single statement (the body of an if or a loop) that is an #include becomes a block.
    void Slot(StmtPtr& s) {
        if (!s)
            return;
        if (s->kind != StmtKind::Include) {
            Statement(*s);
            return;
        }
        // The slot holds one statement, but a file can give none or several. A failed include
        // leaves an empty block, so the if or loop still has a body. The directive is read by
        // Expand and so must stay in `s` until that returns.
        NodePtr<BlockStmt> block(m_target->arenas.front()->New<BlockStmt>(s->pos));
        Expand(s->as<IncludeStmt>(), false, block->body);
        s = std::move(block);
    }

    void Fn(Function& f) { List(f.body, false); }

    void Statement(Stmt& s) {
        switch (s.kind) {
        case StmtKind::Function:
            Fn(*s.as<FunctionStmt>().function);
            break;
        case StmtKind::ForIn: { // its target is not searched
            auto& f = s.as<ForInStmt>();
            Expression(*f.object);
            Slot(f.body);
            break;
        }
        case StmtKind::IfFrameLoaded: // nor the scene and frame here
            Slot(s.as<IfFrameLoadedStmt>().body);
            break;
        case StmtKind::Class:
            // Members are handled here because both method bodies and the initial values of
            // variables can hold functions, and so includes.
            for (auto& m : s.as<ClassStmt>().decl->members) {
                if (m.function)
                    Fn(*m.function);
                if (m.init)
                    Expression(*m.init);
            }
            break;
        default:
            ForEachChildSlot(
                s, [this](StmtList& list) { List(list, false); }, [this](StmtPtr& slot) { Slot(slot); },
                [this](Expr& e) { Expression(e); });
            break;
        }
    }

    // Function expressions hold statements too.
    void Expression(Expr& e) {
        if (e.kind == ExprKind::Function)
            Fn(*e.as<FunctionExpr>().function);
        else
            ForEachChild(e, [this](Expr& x) { Expression(x); });
    }

    void Expand(const IncludeStmt& include, bool topLevel, StmtList& out) {
        const Frame& current = m_stack.back();
        // File 0 is reported to the resolver as mainFile, not by the path it was read from.
        const std::string including = current.fileIndex == 0 ? m_options.mainFile : m_files.At(current.fileIndex).path;
        std::string resolved;
        if (!m_options.resolve || !m_options.resolve(include.path, including, resolved) || resolved.empty()) {
            Error(include.pos, msg::Format(msg::kIncludeNotFound, include.path));
            return;
        }
        const std::string canonical = Canonical(resolved);
        // Only files still open on the stack count, so including the same file twice side by side
        // is allowed.
        for (size_t i = 0; i < m_stack.size(); ++i) {
            if (m_stack[i].canonical != canonical)
                continue;
            std::string chain;
            // Frame 0 has no written path, so the chain starts at 1 or later. If a.as includes
            // b.as and b.as includes a.as, the match is at i = 1 and the chain reads 'a.as' ->
            // 'b.as' -> 'a.as'.
            for (size_t k = std::max<size_t>(i, 1); k < m_stack.size(); ++k)
                chain += "'" + m_stack[k].written + "' -> ";
            chain += "'" + include.path + "'";
            if (i == 0)
                chain = "the script -> " + chain;
            Error(include.pos, msg::Format(msg::kIncludeCycle, include.path, chain));
            return;
        }
        // The stack also counts the script, so a size of 33 means 32 includes are open: the 32nd
        // level is accepted and the next one refused.
        if (static_cast<int>(m_stack.size()) > kMaxIncludeDepth) {
            Error(include.pos, msg::Format(msg::kIncludeTooDeep, std::to_string(kMaxIncludeDepth)));
            return;
        }
        const int index = m_files.Read(resolved);
        if (index < 0) {
            Error(include.pos, msg::Format(msg::kIncludeNotFound, include.path));
            return;
        }
        ParseOptions parse = m_options.parse;
        // Positions in the new tree carry this index, which ties messages to the included file.
        parse.fileIndex = index;
        // Inside a body or block the file is parsed as frame actions, whatever the script is; at
        // the top level it keeps the script's own code type.
        if (!topLevel)
            parse.codeType = CODE_FRAME_ACTIONS;
        ParseResult result = ParseScript(m_files.At(index).text, parse);
        for (auto& d : result.diagnostics)
            m_diagnostics.push_back(std::move(d));
        if (!result.script)
            return;
        // The frame is on the stack only while this file's own includes are expanded. The push may
        // reallocate the vector, so `current` must not be used after it.
        m_stack.push_back({index, include.path, canonical});
        List(result.script->statements, topLevel);
        m_stack.pop_back();
        for (auto& s : result.script->statements)
            out.push_back(std::move(s));
        // The moved statements live in the included parse's arenas: the script keeps them from now on.
        for (auto& arena : result.script->arenas)
            m_target->arenas.push_back(std::move(arena));
    }

    SourceFiles& m_files;
    const IncludeOptions& m_options;
    Diagnostics& m_diagnostics;
    std::vector<Frame> m_stack;
    Script* m_target = nullptr;
};

} // namespace

// Relies on hasIncludes: a script with the flag unset is left untouched, even if its tree holds a
// directive.
void SpliceIncludes(Script& script, SourceFiles& files, const IncludeOptions& options, Diagnostics& diagnostics) {
    // Most scripts include nothing: no need to walk their whole tree.
    if (!script.hasIncludes)
        return;
    Splicer(files, options, diagnostics).Run(script);
}

} // namespace scriptloom
