// Precompiled header of the core library: the Qt and standard headers that almost every file uses.
#pragma once
#include <QString>
#include <QStringList>
#include <QHash>
#include <QByteArray>
#include <memory>
#include <vector>
#include <optional>
