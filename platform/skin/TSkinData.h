#pragma once

// This folder holds the skin: the component the form data sets (here), the kinds it marks
// controls with (SkinKinds.h), its colours (GoodSkin.h) and the style that draws it
// (SkinStyle.h).
//
// The skin of a form: a non-visual component that the form data places on the form with
// its settings. The skin is drawn by a style (skin/SkinStyle) over the one in use; SkinStream
// names the skin's resource folder, which holds its pictures.
//
// When the form is polished, and again whenever a setting changes afterwards, every
// control of the form whose kind is known (from the Qt class it is made of, then Skin3rd),
// whose kind is in SkinControls and whose Tag is not DisableTag is marked with its kind and
// given the skin's style, together with the parts Qt draws inside it (a page control's tab
// bar, a drop-down's list); a context menu made later is skinned when it appears. A control
// left out keeps the plain look. Switching Active off gives every control its own style back
// at once.

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <map>

class QStyle;
class SkinStyle;

class TSkinData : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool Active READ Active WRITE setActive)
    Q_PROPERTY(TSkinFormType SkinFormtype READ SkinFormtype WRITE setSkinFormtype)
    Q_PROPERTY(QString SkinStore READ SkinStore WRITE setSkinStore)
    Q_PROPERTY(QString SkinStream READ SkinStream WRITE setSkinStream)
    Q_PROPERTY(TSkinControls SkinControls READ SkinControls WRITE setSkinControls)
    Q_PROPERTY(TSkinOptions Options READ Options WRITE setOptions)
    Q_PROPERTY(int DisableTag READ DisableTag WRITE setDisableTag)
    Q_PROPERTY(bool MenuUpdate READ MenuUpdate WRITE setMenuUpdate)
    Q_PROPERTY(bool MenuMerge READ MenuMerge WRITE setMenuMerge)
    Q_PROPERTY(QString Version READ Version WRITE setVersion)
    Q_PROPERTY(QStringList Skin3rd READ Skin3rd WRITE setSkin3rd)

public:
    // Which look the form itself wears: the main window's or a dialog's.
    enum TSkinFormType { sfMainform, sfDialog };
    Q_ENUM(TSkinFormType)

    // The kinds of control that may be skinned. A memo counts as an edit.
    enum TSkinControl {
        xcMainMenu = 1 << 0,
        xcPopupMenu = 1 << 1,
        xcToolbar = 1 << 2,
        xcControlbar = 1 << 3,
        xcCombo = 1 << 4,
        xcCheckBox = 1 << 5,
        xcRadioButton = 1 << 6,
        xcProgress = 1 << 7,
        xcScrollbar = 1 << 8,
        xcEdit = 1 << 9,
        xcButton = 1 << 10,
        xcBitBtn = 1 << 11,
        xcSpeedButton = 1 << 12,
        xcSpin = 1 << 13,
        xcPanel = 1 << 14,
        xcGroupBox = 1 << 15,
        xcStatusBar = 1 << 16,
        xcTab = 1 << 17,
        xcTrackBar = 1 << 18,
        xcListBox = 1 << 19,
    };
    Q_DECLARE_FLAGS(TSkinControls, TSkinControl)
    Q_FLAG(TSkinControls)

    enum TSkinOption { xoPreview = 1 << 0, xoToolbarBK = 1 << 1, xoCaptionButtonHint = 1 << 2 };
    Q_DECLARE_FLAGS(TSkinOptions, TSkinOption)
    Q_FLAG(TSkinOptions)

    explicit TSkinData(QObject *parent = nullptr);

    // Skinned from the moment the form is polished; off restores the plain look at once.
    bool Active() const { return m_active; }
    void setActive(bool active);

    TSkinFormType SkinFormtype() const { return m_formType; }
    void setSkinFormtype(TSkinFormType type);

    // The name the skin is known by, e.g. "(Good)".
    QString SkinStore() const { return m_store; }
    void setSkinStore(const QString &name) { m_store = name; }

    // The skin's resource folder, e.g. ":/skins/good"; the skin is reported missing without it.
    QString SkinStream() const { return m_stream; }
    void setSkinStream(const QString &resource);

    TSkinControls SkinControls() const { return m_controls; }
    void setSkinControls(TSkinControls controls);

    // A control whose dynamic property Tag has this value keeps the plain look.
    int DisableTag() const { return m_disableTag; }
    void setDisableTag(int tag);

    // Settings the form data holds because the form it was made from had them: the
    // designer's options (preview, toolbar background, caption button hints), re-skinning
    // and merging menus, and the version of the skin format. This window has no menu bar,
    // toolbar or skinned caption, so none changes how it looks; they are kept so that the
    // form data reads as it was written.
    TSkinOptions Options() const { return m_options; }
    void setOptions(TSkinOptions options) { m_options = options; }
    bool MenuUpdate() const { return m_menuUpdate; }
    void setMenuUpdate(bool update) { m_menuUpdate = update; }
    bool MenuMerge() const { return m_menuMerge; }
    void setMenuMerge(bool merge) { m_menuMerge = merge; }
    QString Version() const { return m_version; }
    void setVersion(const QString &version) { m_version = version; }

    // "ClassName=kind" entries for control classes of other component sets; consulted for
    // a class the skin's own table does not know.
    QStringList Skin3rd() const { return m_skin3rd; }
    void setSkin3rd(const QStringList &entries);

    // The kind a control wears under these settings, or an empty string if it stays plain.
    QString SkinKindOf(const QWidget *control) const;

    // The SkinControls flag that decides whether controls of `kind` ("button", "memo" …) are
    // skinned; none for a kind the skin does not know.
    static TSkinControls ControlOfKind(const QString &kind);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *form() const;
    QString kindOfClass(const QWidget *control) const;
    bool isDisabled(const QWidget *control) const;
    void refresh();
    void reapply();
    void apply();
    void remove();
    void skin(QWidget *control, const QString &kind);
    void markPopup(QObject *watched);

    bool m_active = false;
    TSkinFormType m_formType = sfMainform;
    QString m_store;
    QString m_stream;
    TSkinControls m_controls;
    TSkinOptions m_options;
    int m_disableTag = 99;
    bool m_menuUpdate = true;
    bool m_menuMerge = false;
    QString m_version;
    QStringList m_skin3rd;
    std::map<QString, QString> m_thirdPartyKinds;

    // Whether the form has been polished or given its window, the first moment its
    // controls are all there.
    bool m_formComplete = false;

    // What apply() changed, so that remove() can undo exactly that.
    bool m_applied = false;
    struct Skinned {
        QPointer<QWidget> widget;
        QPointer<QStyle> ownStyle;
    };
    QList<Skinned> m_skinned;
    SkinStyle *m_style = nullptr;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(TSkinData::TSkinControls)
Q_DECLARE_OPERATORS_FOR_FLAGS(TSkinData::TSkinOptions)
