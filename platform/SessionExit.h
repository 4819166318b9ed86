#pragma once

#include "platform/Platform.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>

// One D-Bus method call that asks the session to end or the machine to stop.
struct SessionExitCall {
    enum class Bus { Session, System };
    Bus bus = Bus::System;
    QString service;
    QString path;
    QString interface;
    QString method;
    QVariantList arguments;
    // The call only finds the caller's session (logind's GetSessionByPID);
    // the session object it answers with is then told to Terminate.
    bool terminatesAnsweredSession = false;

    // A session manager asks every program to save its work, or to object,
    // before the session ends; logind on the system bus ends them at once.
    bool AsksProgramsFirst() const { return bus == Bus::Session; }

    bool operator==(const SessionExitCall&) const = default;
};

// Where a shut-down or log-off goes. The desktop's own session manager, when
// it is on the session bus, ends the session the way the desktop does (saving
// its state, asking its applications); without one, logind on the system bus
// does. `sessionBusNames` are the names registered on the session bus;
// `sessionId` is the caller's logind session (XDG_SESSION_ID), empty when
// unknown; `pid` is the caller's process id.
SessionExitCall SessionExitRoute(ExitRequest request, const QStringList& sessionBusNames,
                                 const QString& sessionId, quint32 pid);

// Shut-down and log-off requests to the desktop session, sent over D-Bus
// without waiting: the answer is not awaited and not reported.
class SessionExit {
public:
    SessionExit() = default;
    SessionExit(const SessionExit&) = delete;
    SessionExit& operator=(const SessionExit&) = delete;

    // A request that would end the programs unasked is sent only when
    // `confirm` returns true. While its question is open, a further such
    // request is covered by it and dropped: the user is asked once.
    void ExitWindows(ExitRequest request, std::function<bool()> confirm);

private:
    void Dispatch(const SessionExitCall& call, const std::function<bool()>& confirm);
    void Send(const SessionExitCall& call);

    bool confirming_ = false;

    // Owns the watchers of the calls whose answers are still needed.
    QObject pending_;
};
