/*
 * Holds one process-wide answerer under a mutex; AnswerPicker copies it out and calls it after the
 * lock is released, so an answerer may itself ask again or install another.
 */
#include "platform/picker_answers.h"

#include <mutex>
#include <utility>

namespace quarnel {

namespace {

std::mutex s_mutex;
PickerAnswer s_answer;

} // namespace

PickerAnswer SetPickerAnswer(PickerAnswer answer) {
    std::lock_guard lock(s_mutex);
    std::swap(s_answer, answer);
    return answer;
}

std::optional<std::vector<std::string>> AnswerPicker(const PickerRequest& request) {
    PickerAnswer answer;
    {
        std::lock_guard lock(s_mutex);
        answer = s_answer;
    }
    if (!answer)
        return std::nullopt;
    return answer(request);
}

} // namespace quarnel
