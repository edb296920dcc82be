// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// Messages sent to windows of other processes with an answer: the sender's
// half (SendMessageTimeoutA in Window.h) and the receiver's half, which the
// native event filter calls. The message travels as a _TUMBLEWICK_MESSAGE
// client message whose data are message, wParam, lParam, the sender's reply
// window and a serial; the answer comes back as a _TUMBLEWICK_REPLY client
// message to the reply window, whose data are the serial and the result.
#include "platform/windows/Window.h"

#include <xcb/xcb.h>

inline constexpr char MessageAtomName[] = "_TUMBLEWICK_MESSAGE";
inline constexpr char ReplyAtomName[] = "_TUMBLEWICK_REPLY";
// Both carry 32-bit data words.
inline constexpr std::uint8_t MessageFormat = 32;

// Answers a message that asked for one (a reply window is given); nothing
// when it did not.
void AnswerSentMessage(xcb_connection_t *connection, xcb_window_t replyWindow, std::uint32_t serial,
                       LRESULT result);

// Takes an answer to one of our sends; false when the event is not one.
bool TakeAnswer(const xcb_client_message_event_t &event, xcb_atom_t replyAtom);
