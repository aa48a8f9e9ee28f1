import math
from PIL import Image, ImageDraw
im = Image.new("RGB", (800, 800), "white"); d = ImageDraw.Draw(im)
x, y, h = 400.0, 400.0, 90.0
for i in range(1, 10001):
    r = math.radians(h); nx = x + i / 50 * math.cos(r); ny = y - i / 50 * math.sin(r)
    d.line([(x, y), (nx, ny)], fill="black"); x, y = nx, ny
    h -= 89
print(round(x, 1), round(y, 1))
