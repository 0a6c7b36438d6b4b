#pragma once
// One finger's slot: its picture's progress, the classifier's call, and the user's own
// call, which outranks it. Every piece of work on a picture carries a generation; a result
// of an older generation (a picture since replaced, turned or boxed) is ignored.

#include "FingerCall.h"

#include <QString>

#include <optional>

namespace fingers {

enum class PictureState { Empty, Busy, Ready, Failed };

// What the classifier found in a picture.
struct Finding {
    Call call = Call::Unsure;
    double confidence = 0;
    int cores = 0;
    int deltas = 0;
    bool printFound = true;
    double ridgePeriod = 0; // a photo's ridge spacing in its pixels; 0 for a card
    // A grey picture no larger than a card: a low-resolution scan, perhaps, when its ridges
    // lie close together.
    bool mayBeScan = false;
    // The quarter turns clockwise a card's print lay turned by, and was read turned back.
    int readTurned = 0;
};

class SlotState {
public:
    // A new picture clears the user's own call; a turn or a box on the same picture keeps
    // it. Returns the generation the work's result must bring back.
    int startWork(bool newPicture);
    // False, and nothing changes, when `generation` is not the latest work's.
    bool finish(int generation, const Finding &finding);
    bool fail(int generation, const QString &reason);

    // Only Whorl or Loop; nullopt gives the call back to the classifier.
    void setUsersCall(std::optional<Call> call);

    PictureState pictureState() const { return m_state; }
    bool isUsersOwn() const { return m_usersCall.has_value(); }
    // The user's call if any, else the classifier's (Unsure while nothing is known).
    Call call() const;
    QChar letter() const { return codeLetter(call()); }
    const Finding &finding() const { return m_finding; }
    const QString &failure() const { return m_failure; }

    // The call as the slot shows it, e.g. "斗 (o)", or "正在识别…" while busy.
    QString callLine() const;
    // How sure the call is, in words; says so when the call is the user's own.
    QString confidenceLine() const;
    // For a picture read as an arch or doubtful: how to judge it by eye, with what the
    // overlay found, after a plea to take it closer when the fingertip was small in the
    // photo. For a card read turned upright, that it was. Otherwise the reason it failed,
    // or empty.
    QString advice() const;

private:
    PictureState m_state = PictureState::Empty;
    int m_generation = 0;
    Finding m_finding;
    QString m_failure;
    std::optional<Call> m_usersCall;
};

} // namespace fingers
