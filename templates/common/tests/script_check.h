/*
 * Visits each keyframe of a movie's timelines and gives the frame script and the scripts of its
 * instances to the compiler's syntax check, one at a time. Messages gather in one list, each
 * prefixed with the place of its script, so an empty result means that no check reported anything.
 * The scratch folder must exist beforehand, as nothing here creates it.
 */
#pragma once

// For the template builders' tests: every script of a built movie compiled as the movie builder compiles it.
#include "compiler/scriptloom.h"
#include "model/frame.h"
#include "model/layer.h"
#include "model/movie_model.h"
#include "model/timeline.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// Every script of the movie, compiled as the movie builder compiles it; the messages, if any.
inline std::vector<std::string> CompileScripts(CMovieModel& movie, const std::filesystem::path& scratch) {
    std::vector<std::string> problems;
    SWFCompiler compiler(7, 2, false, false, "");
    compiler.initialize(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    auto check = [&](const std::string& script, _CODE_TYPE type, const std::string& where) {
        if (script.empty())
            return;
        const std::filesystem::path file = scratch / "script.as";
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // disk before the compiler opens the file by name. Truncating keeps the tail of a longer
        // earlier script out.
        std::ofstream(file, std::ios::trunc) << script;
        InfsMgr messages;
        compiler.CheckSyntax(type, file.string().c_str(), messages, -1, nullptr);
        for (const CompilationInf& message : messages)
            problems.push_back(where + " line " + std::to_string(message.line) + ": " + message.description);
    };
    for (const auto* list : movie.AllTimelineLists())
        for (const auto& timeline : *list)
            for (const auto& layer : timeline->m_layers)
                for (const auto& frame : layer->m_frames) {
                    // Other frames are passed over together with their instances.
                    if (!frame->IsKeyframe())
                        continue;
                    const std::string where = timeline->m_name + " frame " + std::to_string(frame->m_frameNumber);
                    check(frame->m_script, CODE_FRAME_ACTIONS, where);
                    for (const auto& instance : frame->m_instances)
                        check(*instance->m_instanceScript,
                              instance->FirstKind() == ElementKind::Button ? CODE_BUTTON_ACTIONS : CODE_CLIP_ACTIONS,
                              where + " instance " + instance->InstanceName());
                }
    return problems;
}
