import QtQuick
import Zorv

// Stays until Front.finishOnboarding().
Modal {}
