// main() for the GoogleTest tests that need an application object but no
// screen: setting pages needs Qt's fonts, and loading pictures its image
// plugins, both of which come with a QGuiApplication. Always on the offscreen
// platform, whatever the session around says, so that a test reads the same
// anywhere and its cases can be listed at build time too.
#include <QGuiApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    QGuiApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
