// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// The platform's one error class, beneath every area: what escapes a handler
// is shown by its message. The framework's SysUtils.h offers it to the
// program; the areas below the framework raise it directly.
#include <exception>
#include <string>
#include <utility>

class Exception : public std::exception {
public:
    explicit Exception(std::string message) : FMessage(std::move(message)) {}
    const std::string &Message() const { return FMessage; }
    const char *what() const noexcept override { return FMessage.c_str(); }

private:
    std::string FMessage;
};
