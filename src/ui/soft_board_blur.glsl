// Blurs the copy of the screen beneath an overlay; `blur_radius` is the spread in pixels.
uniform float blur_radius = 2.0;

void main() {
    vec2 px = SCREEN_PIXEL_SIZE * max(blur_radius, 0.0);
    vec3 sum = vec3(0.0);
    float total = 0.0;
    for (int y = -3; y <= 3; ++y) {
        for (int x = -3; x <= 3; ++x) {
            vec2 o = vec2(float(x), float(y));
            float w = exp(-dot(o, o) / 4.5);
            sum += texture(SCREEN_TEXTURE, SCREEN_UV + o * px * 1.5).rgb * w;
            total += w;
        }
    }
    FRAG_COLOR = vec4(sum / total, 1.0) * COLOR;
}
