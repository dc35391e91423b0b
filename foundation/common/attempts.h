#pragma once
// Wrong passwords at the login and at the screen lock: each is written to the operation log, and
// after a few in a row for one operator the next try must wait, longer each time, so passwords
// cannot be guessed at speed. A right password ends the run.
#include <QString>

inline constexpr int kFreePasswordAttempts = 3;
inline constexpr int kFirstPasswordWait = 5; // seconds after the last free attempt
inline constexpr int kLongestPasswordWait = 60;

// Seconds the operator must still wait before his next try is taken; 0 when he may try now.
int PasswordWaitSeconds(const QString& operatorName);
// Records and logs a wrong password (note: what was attempted, "登录失败" or "解锁失败"); returns the
// wait before the next try.
int PasswordFailed(const QString& operatorName, const QString& note);
void PasswordSucceeded(const QString& operatorName);
// The refusal of a try made while waiting.
QString PasswordWaitText(int seconds);
// Tests: forget every run of failures.
void ResetPasswordAttempts();
