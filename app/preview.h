#pragma once
// `mofutama --preview ARMATURE ANIMATION --shots DIR`: evenly spaced frames
// of one animation, each as a PNG and side by side on a contact sheet with
// their frame numbers, for whoever animates to look at the motion.
#include <string>
#include <vector>

struct PreviewOptions {
    std::string assetsDir;
    std::string armature;
    std::string animation;
    std::string shotsDir;
    int frames = 8;
    int cell = 240;  // pixels per frame on the sheet
};

// Exit code: 0 written, 1 failed (with a message on stderr).
int runPreview(const PreviewOptions& options);

// The frames a preview of `frames` shots shows, for an animation of
// `duration` frames: a loop never repeats frame 0 at its end, a one-shot
// ends on its last frame.
std::vector<float> previewFrames(float duration, bool loop, int frames);
