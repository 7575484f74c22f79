import QtQuick
import Zorv

Item {}
