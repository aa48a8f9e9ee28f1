from PIL import Image, ImageDraw, ImageFilter
im = Image.new("RGB", (1024, 768), "white"); ImageDraw.Draw(im).rectangle([100, 100, 299, 299], fill="red")
im = im.filter(ImageFilter.BLUR)
print(im.getpixel((5, 5)))
