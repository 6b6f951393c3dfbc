#pragma once

#include "ThemeDesign.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>

namespace quilmar::themegen {

// Every picture this generator can draw for a theme, by file name.
class PictureCatalogue {
public:
    explicit PictureCatalogue(const ThemeDesign& theme);

    QStringList fileNames() const;
    bool contains(const QString& fileName) const;
    // An empty image for a name the catalogue does not hold.
    QImage draw(const QString& fileName) const;
    // Names that two tables both claim; a mistake in the tables.
    const QStringList& duplicates() const { return duplicates_; }

private:
    using Recipe = std::function<QImage()>;

    void add(const QString& fileName, Recipe recipe);
    // A picture with no mouse-over state is "<stem>.png"; one with it is "<stem>0.png" at
    // rest and "<stem>1.png" under the mouse.
    void addWithStates(const QString& stem, bool hasHoverState,
                       const std::function<QImage(bool hover)>& draw);
    void addCaptionButtons();
    void addGlyphButtons();
    void addMarkers();
    void addFrames();
    void addMarks();
    void addResultSigns();
    void addLinkTabs();
    void addKindTiles();
    void addSingles();

    const ThemeDesign& theme_;
    std::map<QString, Recipe> recipes_;
    QStringList duplicates_;
};

}  // namespace quilmar::themegen
