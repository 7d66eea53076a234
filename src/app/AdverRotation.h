#pragma once
// The advertisement panel's rotation: a counter c and a count N. imgAdver1 is
// in front at start, so with c = 1 and N = 3 the ticks show imgAdver2,
// imgAdver3, imgAdver1 and so on, a full cycle every three ticks.

#include <optional>
#include <stdexcept>

enum class AdverImage { imgAdver1, imgAdver2, imgAdver3 };

class TAdverRotation {
public:
    // The main window starts it with c = 1 and N = 3.
    explicit TAdverRotation(int current = 1, int count = 3) : FCurrent(current), FCount(count) {
        // The step divides by N.
        if (count == 0) {
            throw std::invalid_argument("Advertisement picture count must not be 0");
        }
    }

    // timeAdverTimer: the picture to bring to the front, if any; then
    // c := (c mod N) + 1 with the remainder taking the sign of c.
    std::optional<AdverImage> Tick() {
        std::optional<AdverImage> front;
        switch (FCurrent) {
        case 1:
            front = AdverImage::imgAdver2;
            break;
        case 2:
            front = AdverImage::imgAdver3;
            break;
        case 3:
            front = AdverImage::imgAdver1;
            break;
        default:
            break;
        }
        FCurrent = static_cast<int>(static_cast<long long>(FCurrent) % FCount + 1);
        if (front)
            FFront = *front;
        return front;
    }

    // The picture the rotation last brought to the front (imgAdver1 at
    // start): the one the panel shows, whatever repaints it.
    AdverImage Front() const { return FFront; }

    int Current() const { return FCurrent; }
    int Count() const { return FCount; }

private:
    int FCurrent;
    int FCount;
    AdverImage FFront = AdverImage::imgAdver1;
};
