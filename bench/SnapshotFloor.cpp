// The least that a command-line snapshot through Qt widgets and the software OpenGL driver
// costs, without any of KavPrim: a Qt main window with a dock, a toolbar and a status bar
// that is never shown, a surfaceless EGL display with one p-buffer context of the image size
// (rasterised on the drawing thread, as KavPrim's snapshot does for such sizes), one lit and
// textured triangle and the read-back of the picture, written as a PPM file. No model, no
// text, no JPEG. SnapshotBench runs it beside F3D on the small example: the shared libraries
// it maps (Qt, the driver and the LLVM library the driver compiles with) are part of every
// such snapshot's peak memory.
//
// SnapshotFloor OUTPUT.ppm [WIDTH HEIGHT]
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/gl.h>

#include <QApplication>
#include <QDockWidget>
#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>
#include <QToolBar>
#include <QTreeWidget>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace
{
constexpr int kDefaultWidth = 1024;
constexpr int kDefaultHeight = 768;
constexpr int kMaxSide = 16384;

int Fail(const char* what)
{
    fprintf(stderr, "SnapshotFloor: %s\n", what);
    return 1;
}

// The triangle the snapshot's model stands for: lit, textured by a strip of colours.
void DrawTriangle()
{
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    unsigned char strip[16 * 4];
    for (int i = 0; i < 16 * 4; ++i)
        strip[i] = static_cast<unsigned char>(i * 4);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 16, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, strip);
    glEnable(GL_TEXTURE_2D);
    glBegin(GL_TRIANGLES);
    glNormal3f(0.0f, 0.0f, 1.0f);
    glTexCoord2f(0.0f, 0.5f);
    glVertex2f(-0.9f, -0.9f);
    glTexCoord2f(1.0f, 0.5f);
    glVertex2f(0.9f, -0.9f);
    glTexCoord2f(0.5f, 0.5f);
    glVertex2f(0.0f, 0.9f);
    glEnd();
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2 && argc != 4)
        return Fail("usage: SnapshotFloor OUTPUT.ppm [WIDTH HEIGHT]");
    const int width = argc == 4 ? atoi(argv[2]) : kDefaultWidth;
    const int height = argc == 4 ? atoi(argv[3]) : kDefaultHeight;
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide)
        return Fail("the size must lie within 1 to 16384");
    // As in KavPrim's snapshot: Qt's offscreen platform unless the environment names one.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    if (static_cast<long long>(width) * height <= (1LL << 21))
        setenv("LP_NUM_THREADS", "0", 0);

    QApplication app(argc, argv);
    QMainWindow window;
    window.setCentralWidget(new QLabel(QStringLiteral("view")));
    auto* dock = new QDockWidget(QStringLiteral("cases"));
    dock->setWidget(new QTreeWidget);
    window.addDockWidget(Qt::LeftDockWidgetArea, dock);
    window.addToolBar(QStringLiteral("file"))->addAction(QStringLiteral("open"));
    window.statusBar()->showMessage(QStringLiteral("ready"));

    EGLDisplay display =
        eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr) ||
        !eglBindAPI(EGL_OPENGL_API))
        return Fail("no surfaceless EGL display");
    const EGLint configAttributes[] = {EGL_RED_SIZE,     8,  EGL_GREEN_SIZE,      8,
                                       EGL_BLUE_SIZE,    8,  EGL_DEPTH_SIZE,      24,
                                       EGL_SURFACE_TYPE, EGL_PBUFFER_BIT,
                                       EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT,   EGL_NONE};
    EGLConfig config = nullptr;
    EGLint configs = 0;
    if (!eglChooseConfig(display, configAttributes, &config, 1, &configs) || configs != 1)
        return Fail("no p-buffer config");
    const EGLint surfaceAttributes[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
    EGLSurface surface = eglCreatePbufferSurface(display, config, surfaceAttributes);
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, nullptr);
    if (surface == EGL_NO_SURFACE || context == EGL_NO_CONTEXT ||
        !eglMakeCurrent(display, surface, surface, context))
        return Fail("no context of that size");

    glViewport(0, 0, width, height);
    glClearColor(0.2f, 0.3f, 0.4f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    DrawTriangle();
    std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    if (glGetError() != GL_NO_ERROR)
        return Fail("the read-back failed");
    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(display, context);
    eglDestroySurface(display, surface);
    eglTerminate(display);

    FILE* out = fopen(argv[1], "wb");
    if (!out)
        return Fail("cannot write the picture");
    fprintf(out, "P6\n%d %d\n255\n", width, height);
    // Rows bottom-up as GL returns them: the picture is only there to show the run worked.
    const bool written = fwrite(pixels.data(), 1, pixels.size(), out) == pixels.size();
    return fclose(out) == 0 && written ? 0 : Fail("cannot write the picture");
}
