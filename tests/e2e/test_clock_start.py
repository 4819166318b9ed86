"""First start of the real clock on a desktop of its own."""

import unittest

from harness import TWIPS_PER_PIXEL, Desktop, wait_until

DEFAULTS = {
    "Font": {"Size": "14", "Name": "Arial", "Color": "16776960", "ShadowColor": "8421376",
             "Bold": "0", "Italic": "0"},
    "Alarm": {**{f"Set{i}": "1" if i == 0 else "0" for i in range(5)},
              **{f"Time{i}": "11:55:00" if i == 0 else "12:00:00" for i in range(5)},
              **{f"Message{i}": "お昼になりま～す！！" if i == 0 else "" for i in range(5)},
              **{f"Wave{i}": "" for i in range(5)}},
    "Color": {str(i): "10" for i in range(1, 6)},
    "Start": {"Top": "80", "Left": "80", "ShadowX": "2", "ShadowY": "2"},
    "Other": {"3D": "1", "Format": "4", "Exit": "1", "Signal": "1", "SignalMessage": "0"},
}


class FirstStart(unittest.TestCase):
    def test_defaults_place_and_size(self):
        with Desktop() as desktop:
            clock = desktop.start_chronel()
            window = desktop.wait_for_clock(clock)

            store = wait_until(desktop.store, timeout=10, what="the settings file")
            self.assertEqual(store, DEFAULTS)
            self.assertEqual(sum(len(keys) for keys in store.values()), 40)

            # 80 twips is 5.33 pixels at 96 DPI; the window is the label
            # sized to the longest text of its format plus the shadow.
            label_width, label_height = desktop.label_size("Arial", 14, "00/00/MMM 00:00 ")
            shadow = 30 // TWIPS_PER_PIXEL
            self.assertEqual(window.geometry(), (5, 5, label_width + shadow, label_height + shadow))
            state = window.net_wm_state()
            self.assertIn("_NET_WM_STATE_SKIP_TASKBAR", state)
            self.assertIn("_NET_WM_STATE_SKIP_PAGER", state)
            self.assertIsNone(clock.poll())


if __name__ == "__main__":
    unittest.main()
