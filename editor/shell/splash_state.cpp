/*
 * Works out the splash window's layout and its bar position, which reported stages and timer ticks
 * both move within 0 to 100.
 */
#include "editor/shell/splash_state.h"

#include <algorithm>

CSplashState::Rect CSplashState::BarRect(int clientWidth, int clientHeight) {
    return {4, clientHeight - 20, clientWidth - 8, 16};
}

void CSplashState::CentreIn(const Rect& area, int width, int height, int& x, int& y) {
    x = area.x + (area.width - width) / 2;
    y = area.y + (area.height - height) / 2;
}

bool CSplashState::SetProgress(int position, const std::optional<std::string>& text) {
    m_stepsLeft = 0;
    if (m_showProgressBar)
        m_barMade = true;
    m_position = std::clamp(position, 0, 100);
    // No text means "keep the current one"; an equal text needs no repaint either.
    if (!text || *text == m_text)
        return false;
    m_text = *text;
    return true;
}

void CSplashState::StartAutoProgress(int low, int high, int steps) {
    SetProgress(low, std::nullopt);
    // Integer division: 0 to 50 in 5 steps moves 10 a tick, but 0 to 100 in 3 moves 33 and ends at
    // 99. With no steps the division is skipped and Tick does nothing.
    m_step = steps > 0 ? (high - low) / steps : 0;
    m_stepsLeft = std::max(steps, 0);
}

bool CSplashState::Tick() {
    if (m_stepsLeft <= 0)
        return false;
    m_position = std::clamp(m_position + m_step, 0, 100);
    if (--m_stepsLeft <= 0) {
        m_stepsLeft = 0;
        return false;
    }
    return true;
}
