// Tints a card picture toward the capturing side's colour while `flash` is above 0.
uniform vec4 capture_colour = vec4(0.329, 0.729, 1.0, 1.0);
uniform float flash = 0.0;

void main() {
    vec4 base = texture(TEXTURE, UV) * COLOR;
    float luminance = dot(base.rgb, vec3(0.299, 0.587, 0.114));
    vec3 rgb = mix(capture_colour.rgb, vec3(1.0), luminance * 0.4);
    FRAG_COLOR = vec4(rgb, base.a * clamp(flash, 0.0, 1.0) * 0.8);
}
