// The album's small computations: layout, fitting and names.
#include "templates/album/album_builder.h"

#include <algorithm>

int AlbumLayout::PageClipFrame(int page) const {
    if (page <= 1)
        return 2;
    return paged ? (page - 1) * (perPage + 1) + 2 : (page - 1) * perPage + 3;
}

std::pair<int, int> GridCell(int i, int columns) {
    // A template without columns lays its items out in one column rather than dividing by zero.
    const int c = std::max(columns, 1);
    return {(i - 1) % c, int(double(i) / (c + 0.1))};
}

std::pair<int, int> FitIntoBox(int w, int h, int boxW, int boxH) {
    if (boxW <= 0 || boxH <= 0 || (w < boxW && h < boxH))
        return {w, h};
    const double rw = double(w) / boxW;
    const double rh = double(h) / boxH;
    if (rw < rh)
        return {int(w * (1.0 / rh)), boxH};
    return {boxW, int(h * (1.0 / rw))};
}

std::vector<std::string> SplitInformation(const std::string& text) {
    std::vector<std::string> parts;
    std::string rest = text;
    for (int n = 0; n < 4; ++n) {
        const size_t cut = rest.find('\n');
        if (cut == std::string::npos) {
            parts.emplace_back();
            continue;
        }
        parts.push_back(rest.substr(0, cut));
        rest = rest.substr(cut + 1);
    }
    parts.push_back(rest);
    return parts;
}
