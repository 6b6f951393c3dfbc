/*
 * Builds the guide page for a program folder under "Program Files (x86)" and a theme whose name
 * has spaces, brackets and Cyrillic letters. The page's Cp1251 lines are turned into one QString,
 * which is loaded into a QTextBrowser of a fixed size. SetUp writes two generated pictures into
 * the theme folder before the page is built, so its picture links point at real files. The tests
 * check that those links are encoded and load as the same pictures, check the title and text, and
 * save a screenshot.
 */
#include "settings/GuidePage.h"

#include "base/Cp1251.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextFragment>
#include <QUrl>

#include <gtest/gtest.h>

namespace quilmar {
namespace {

// The screenshot must come out at exactly this size.
constexpr int kBrowserWidth = 857;
constexpr int kBrowserHeight = 602;

// A program folder and a theme whose names need escaping in a URL, as real installations
// under "Program Files (x86)" do.
class GuidePageRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(root_.isValid());
        programDir_ = QDir(root_.path()).filePath(QStringLiteral("Program Files (x86)/Quilmar"));
        const QDir themeDir(QDir(programDir_).filePath(QStringLiteral("Skins/") + kTheme));
        ASSERT_TRUE(QDir().mkpath(themeDir.path()));
        ASSERT_TRUE(headerBand().save(themeDir.filePath(QStringLiteral("header.png"))));
        ASSERT_TRUE(logo().save(themeDir.filePath(QStringLiteral("weblogo.png"))));
        QStringList lines;
        // The page arrives as Cp1251 byte lines. Each is decoded on its own, then all are joined
        // with newlines.
        for (const QByteArray& line : GuidePage(programDir_, kTheme, "2.35")) {
            lines.append(FromCp1251(line));
        }
        html_ = lines.join(u'\n');
        browser_.resize(kBrowserWidth, kBrowserHeight);
        browser_.setHtml(html_);
    }

    // Only the size of this band is compared later; the gradient just makes it a visible picture.
    static QImage headerBand() {
        QImage image(8, 80, QImage::Format_RGB32);
        QPainter painter(&image);
        QLinearGradient gradient(0, 0, 0, image.height());
        gradient.setColorAt(0, QColor(0x1F, 0x4E, 0x8C));
        gradient.setColorAt(1, QColor(0x9C, 0xC3, 0xE6));
        painter.fillRect(image.rect(), gradient);
        return image;
    }

    // ARGB with a transparent fill, so the rounded shape keeps an alpha channel when saved.
    static QImage logo() {
        QImage image(120, 60, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(QColor(0xF5, 0xA6, 0x23));
        painter.setPen(QPen(Qt::white, 3));
        painter.drawRoundedRect(image.rect().adjusted(4, 4, -4, -4), 12, 12);
        return image;
    }

    QStringList pictureUrls() const {
        static const QRegularExpression fileUrl(QStringLiteral("file://[^'\"]+"));
        QStringList urls;
        for (const QRegularExpressionMatch& match : fileUrl.globalMatch(html_)) {
            urls.append(match.captured());
        }
        return urls;
    }

    // Walks every block and fragment and collects the names of image fragments, which are the
    // pictures the document actually placed inline.
    QStringList imagesInDocument() const {
        QStringList names;
        for (QTextBlock block = browser_.document()->begin(); block.isValid();
             block = block.next()) {
            for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
                const QTextCharFormat format = fragment.fragment().charFormat();
                if (format.isImageFormat()) {
                    names.append(format.toImageFormat().name());
                }
            }
        }
        return names;
    }

    // The document keeps what it has drawn as a pixmap; the browser hands out file bytes.
    QImage resourceImage(const QString& url) const {
        const QVariant resource =
            browser_.document()->resource(QTextDocument::ImageResource, QUrl(url));
        switch (resource.typeId()) {
            case QMetaType::QImage:
                return resource.value<QImage>();
            case QMetaType::QPixmap:
                return resource.value<QPixmap>().toImage();
            default:
                // Other resources arrive as file bytes and are decoded here. Bytes that fail to
                // decode give a null image, which the tests catch.
                return QImage::fromData(resource.toByteArray());
        }
    }

    static inline const QString kTheme = QStringLiteral("Моя тема (2)");
    QTemporaryDir root_;
    QString programDir_;
    QString html_;
    QTextBrowser browser_;
};

TEST_F(GuidePageRenderTest, ThemePicturesLoadFromFoldersWithSpacesAndBrackets) {
    const QStringList urls = pictureUrls();
    // Exactly two links, the header band first and the logo second, in page order.
    ASSERT_EQ(urls.size(), 2);
    EXPECT_TRUE(urls[0].endsWith(QStringLiteral("/header.png")));
    EXPECT_TRUE(urls[1].endsWith(QStringLiteral("/weblogo.png")));
    for (const QString& url : urls) {
        // No raw spaces in a link means the folder names were percent-encoded.
        EXPECT_FALSE(url.contains(u' ')) << url.toStdString();
        EXPECT_FALSE(resourceImage(url).isNull()) << url.toStdString();
    }
    // The loaded pictures have the same sizes as those written in SetUp, so each link found its
    // own file.
    EXPECT_EQ(resourceImage(urls[0]).size(), headerBand().size());
    EXPECT_EQ(resourceImage(urls[1]).size(), logo().size());
    // Only the logo is required as an inline image; the header band is checked only through its
    // resource.
    EXPECT_TRUE(imagesInDocument().contains(urls[1]));
}

TEST_F(GuidePageRenderTest, RendersLegibly) {
    EXPECT_EQ(browser_.document()->metaInformation(QTextDocument::DocumentTitle),
              QStringLiteral("Добро пожаловать в текстовый редактор тестов!"));
    EXPECT_TRUE(browser_.toPlainText().contains(QStringLiteral("[Типы вопросов]")));
    // The "<>" must come through as literal text, not be taken for markup.
    EXPECT_TRUE(browser_.toPlainText().contains(QStringLiteral("5<>10; 15<>20")));

    // The browser is shown before grabbing, so it is laid out at its full size.
    browser_.show();
    const QImage shot = browser_.grab().toImage();
    ASSERT_EQ(shot.size(), QSize(kBrowserWidth, kBrowserHeight));
    const QDir screenshots(QStringLiteral(QUILMAR_SCREENSHOT_DIR));
    ASSERT_TRUE(QDir().mkpath(screenshots.path()));
    EXPECT_TRUE(shot.save(screenshots.filePath(QStringLiteral("guide-page.png"))));
}

}  // namespace
}  // namespace quilmar
