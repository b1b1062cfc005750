#pragma once
// The application object the host creates once. The engine calls these as
// the app launches, leaves the foreground and comes back.
namespace engine {

struct GLContextAttrs {
    int red = 8, green = 8, blue = 8, alpha = 8, depth = 24, stencil = 8;
};

class Application {
public:
    Application();
    virtual ~Application();
    static Application* instance();
    virtual void initGLContextAttrs() {}
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
    GLContextAttrs glContextAttrs;
};

}  // namespace engine
