import QtQuick
import Zorv

Modal {}
