// Keeps track of which part of a craft is nearest while its distance field is evaluated.
#pragma once

namespace artgen {

struct NearestPart {
    float distance = 1e9f;
    int part = 0;

    void Consider(float d, int p) {
        if (d < distance) {
            distance = d;
            part = p;
        }
    }
};

}  // namespace artgen
