#pragma once
// One finger: its picture with the overlay, the call, how sure it is, advice for a doubtful
// finger, quarter turns, and the user's own call. The picture is read and classified on the
// pool the slots share (PicturePool.h), one job at a time per slot; each job's result is
// shown only if no newer job has been asked for since, even one still waiting to run.

#include "PictureJob.h"
#include "SlotState.h"

#include <QFuture>
#include <QGroupBox>

#include <opencv2/core.hpp>

#include <optional>

class QLabel;
class QMimeData;
class QPushButton;

namespace fingers {

class PictureView;

class SlotWidget : public QGroupBox {
    Q_OBJECT
public:
    SlotWidget(const QString &finger, QWidget *parent = nullptr);
    ~SlotWidget() override;

    void setHandName(const QString &hand);
    const SlotState &state() const { return m_state; }
    // No picture and no call of the user's own: files given to several slots go only here.
    bool isEmpty() const
    {
        return m_state.pictureState() == PictureState::Empty && !m_state.isUsersOwn();
    }

    void loadFile(const QString &path);
    void loadImage(const QImage &image);
    // What the clipboard or a drop holds: an image, or the first file of its URLs.
    bool loadMime(const QMimeData *data);

    // The accessible name of the call, e.g. "拇指 结果：斗 (o)，很有把握".
    QString callDescription() const;

signals:
    void changed();
    // Several files dropped on the slot or chosen in its dialog, for it and the slots after.
    void filesGiven(const QStringList &paths);

protected:
    void changeEvent(QEvent *event) override;

private:
    // The call and how sure it is, e.g. "结果：斗 (o)，很有把握".
    QString callWords() const;
    void openDialog();
    void turn(int quarterTurns);
    void applyBox(const QRectF &fraction);
    void setUsersCall(std::optional<Call> call);
    // A job on the picture already decoded, at the present turn and box.
    PictureRequest onDecoded() const;
    void start(PictureRequest request, bool newPicture);
    void run(PictureRequest request, int generation);
    void finished(int generation, const PictureResult &result);
    void refresh();
    void applyColours();

    QString m_finger;
    QString m_hand;
    SlotState m_state;
    cv::Mat m_grey;       // the decoded picture, kept for turns and boxes
    bool m_photo = false; // that picture is known to be a camera's photo
    int m_quarterTurns = 0;
    QRect m_box;
    QSize m_turnedSize;
    // While a job runs, only the newest request waits for it: the ones in between would be
    // dropped on arrival anyway, and each job holds a picture's worth of memory or more.
    bool m_working = false;
    QFuture<PictureResult> m_job;
    struct Waiting {
        PictureRequest request;
        int generation;
    };
    std::optional<Waiting> m_waiting;

    PictureView *m_view;
    QLabel *m_call;
    QLabel *m_confidence;
    QLabel *m_advice;
    QPushButton *m_turnLeft;
    QPushButton *m_turnRight;
    QPushButton *m_whole;
    QPushButton *m_whorl;
    QPushButton *m_loop;
    QPushButton *m_automatic;
};

} // namespace fingers
